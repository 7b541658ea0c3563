#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Korvane::Engine {

// Why a URL may not be handed to the system; empty when it may. Only https URLs of at most 2048
// bytes with a host and without whitespace or control characters pass.
std::string ValidateExternalUrl(const std::string& url);

// Starts a program with its arguments, never through a shell; true when it was started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;
// fork and exec of argv[0] searched on PATH; the child is detached (no zombie is left).
bool LaunchDetached(const std::vector<std::string>& argv);

// Opens an https URL with the desktop's handler (xdg-open, the URL as one argument). Returns an
// error text, empty on success.
std::string OpenUrl(const std::string& url, const ProgramLauncher& launcher = LaunchDetached);

}  // namespace Korvane::Engine
