#pragma once
// The one stream a running program logs to: standard error, a line per message with the local time
// and the level ("12:04:31.207 WARN  text"), and only the messages at or above the chosen level
// (warnings by default). Any thread may write.

#include <optional>
#include <string_view>

namespace Korvane::Engine {

enum class EchoLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// "error", "warning", "info" or "debug"; nothing for another word.
std::optional<EchoLevel> ParseEchoLevel(std::string_view name);

void SetEchoLevel(EchoLevel level);
EchoLevel CurrentEchoLevel();
bool Echoes(EchoLevel level);

// Writes one line when the level is shown; a message with several lines stays one entry, each
// further line indented.
void EchoLine(EchoLevel level, std::string_view message);

}  // namespace Korvane::Engine
