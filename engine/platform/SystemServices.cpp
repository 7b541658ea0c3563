/*
 * Hands an https URL to the desktop by starting a separate program. OpenUrl first runs the text
 * through ValidateExternalUrl, where a non-empty result is the error and ends the call. A URL that
 * passes becomes one element of an argument vector for the launcher, by default LaunchDetached, so
 * no shell parses it.
 */
#include "engine/platform/SystemServices.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

namespace Korvane::Engine {

std::string ValidateExternalUrl(const std::string& url) {
    if (url.size() > 2048)
        return "the URL is too long";
    static const std::string scheme = "https://";
    // Also guarantees that url[8], read further down, exists.
    if (url.size() <= scheme.size())
        return "not an https URL";
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return "not an https URL";
    // The unsigned type matters: UTF-8 bytes from 0x80 up would be negative as signed char and
    // fall below 0x21.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f)
            return "the URL holds whitespace or control characters";
    size_t hostEnd = url.find_first_of("/?#", scheme.size());
    std::string host =
        url.substr(scheme.size(), hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme.size());
    if (host.empty() || host[0] == '@' || host[0] == ':')
        return "the URL has no host";
    if (url[scheme.size()] == '-')
        return "the URL has no host";  // would read as an option to a handler
    return {};
}

bool LaunchDetached(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    // The pointers borrow the strings of argv, and execvp needs the closing null to find the end
    // of the list.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The intermediate child starts the program and leaves at once, so the program is
        // re-parented and never becomes our zombie.
        pid_t grandchild = fork();
        if (grandchild == 0) {
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execvp(args[0], args.data());
            // Reached when execvp fails; _exit skips the exit handlers and stdio buffers copied
            // from the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0)
        return false;
    // Status 0 means the second fork worked; the result of execvp is not part of it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string OpenUrl(const std::string& url, const ProgramLauncher& launcher) {
    std::string error = ValidateExternalUrl(url);
    if (!error.empty())
        return error;
    if (!launcher({"xdg-open", url}))
        return "could not start xdg-open";
    return {};
}

}  // namespace Korvane::Engine
