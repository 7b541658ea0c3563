#pragma once
// The command line of both programs: "--name value" and "--name=value", flags without a value, and
// a clear message for an option the program does not know, a missing value or a stray word.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Engine {

struct OptionRule {
    std::string_view name;  // "--port", or a short alias as "-h"
    bool takesValue = false;
};

struct CommandLineOption {
    std::string name;                  // as in the table
    std::string value;                 // empty for a flag
    const OptionRule* rule = nullptr;  // the table's entry for it
};

// The options in order, or nothing with `error` set (the message names the word at fault).
std::optional<std::vector<CommandLineOption>> ParseCommandLine(std::span<const std::string> args,
                                                               std::span<const OptionRule> table,
                                                               std::string& error);

// The version both programs print for --version.
std::string_view ProgramVersion();

}  // namespace Korvane::Engine
