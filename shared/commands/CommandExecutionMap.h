#pragma once
// The registry of the named commands: a fixed table built at compile time. Each entry says whether
// a server may run the command on what a client reports; the ones it may not (granting a shop
// package without payment) are run by the server's own code only.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

using CommandFunction = CommandResponse (*)(const CommandArgs&);

// Raised by GetCommand for a name no command is registered under.
class CommandNotFound : public std::out_of_range {
public:
    explicit CommandNotFound(std::string_view name)
        : std::out_of_range("The given key '" + std::string(name) + "' was not present in the dictionary.") {}
};

struct CommandEntry {
    std::string_view Name;
    CommandFunction Function;
    // False for commands a server must not run on a client's report.
    bool AcceptedFromClient;

    // Runs the command on args.Profile. When it does not succeed (any status but Succeeded, or an
    // error) the record is put back as it was, so a failure never leaves part of a change behind;
    // an error is then re-raised.
    CommandResponse Run(const CommandArgs& args) const;
};

class CommandExecutionMap {
public:
    // Every registered command, in registration order.
    static std::span<const CommandEntry> Map();
    // The command registered under `name`; CommandNotFound when there is none.
    static const CommandEntry& GetCommand(std::string_view name);
    // The same, or null.
    static const CommandEntry* FindCommand(std::string_view name) noexcept;
};

}  // namespace Korvane::CxShared
