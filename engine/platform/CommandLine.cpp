/*
 * Turns the argument words into options by matching each name against the caller's table, and
 * stops at the first word that does not fit. The result points into that table, so the table must
 * outlive it.
 */
#include "engine/platform/CommandLine.h"

#ifndef CX_VERSION
#define CX_VERSION "0.0.0"
#endif

namespace Korvane::Engine {

std::optional<std::vector<CommandLineOption>> ParseCommandLine(std::span<const std::string> args,
                                                               std::span<const OptionRule> table,
                                                               std::string& error) {
    std::vector<CommandLineOption> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!word.starts_with("-") || word == "-" || word == "--") {
            error = "unexpected argument: " + word + " (options start with --)";
            return std::nullopt;
        }
        // Only long options split at '='. "--port=80" gives the name "--port" and the value "80",
        // while "-p=80" is looked up whole. Without '=', npos makes substr keep the full word.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const std::string_view name = std::string_view(word).substr(0, equals);
        const OptionRule* known = nullptr;
        for (const OptionRule& candidate : table)
            if (candidate.name == name)
                known = &candidate;
        if (!known) {
            error = "unknown option: " + std::string(name);
            return std::nullopt;
        }
        CommandLineOption option{std::string(name), {}, known};
        if (equals != std::string::npos) {
            if (!known->takesValue) {
                error = std::string(name) + " takes no value: " + word;
                return std::nullopt;
            }
            option.value = word.substr(equals + 1);
        } else if (known->takesValue) {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            // The next word is taken as it is, even if it starts with '-', so "--offset -5" yields
            // "-5". Advancing i keeps it from being parsed as an option.
            option.value = args[++i];
        }
        options.push_back(std::move(option));
    }
    return options;
}

std::string_view ProgramVersion() {
    return CX_VERSION;
}

}  // namespace Korvane::Engine
