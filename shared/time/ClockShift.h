#pragma once
// A clock that an unattended run moves forward: the system clock plus a number of seconds read
// from a file that the run rewrites. The game server and the client of one test read the same
// file, so a harbor voyage or a craft line of hours ends for both at the step that moves the clock.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Korvane::CxShared::ClockShift {

// The file's seconds: a whole number from 0 to ten years, blanks around it allowed.
std::optional<std::int64_t> ParseSeconds(std::string_view text);

// Makes TimeModule's source the system clock plus the file's seconds, read again at most every
// 100 ms of the steady clock. A missing file counts as 0; an unreadable or bad one keeps the
// shift read last (a test writing the file through a rename is never seen half-written).
void Install(std::filesystem::path file);

}  // namespace Korvane::CxShared::ClockShift
