#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "client/app/CommandReportSink.h"
#include "client/app/Logging.h"
#include "shared/commands/CommandResponse.h"
#include "shared/rules/EnumText.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

// One command call: the command's name, its content as compact JSON, and the content's text for
// the log (a record's full type name, a number's or a string's value, nothing for null).
struct CommandCall {
    std::string Name;
    std::string JsonContent;
    std::string ContentText;

    template <class T>
    static CommandCall Of(std::string name, const T& content) {
        return {std::move(name), ContentJson(content), ContentTextOf(content)};
    }

    template <class T>
    static std::string ContentJson(const T& content) {
        if constexpr (std::is_null_pointer_v<T>)
            return "null";
        else if constexpr (std::is_convertible_v<const T&, std::string_view> &&
                           !std::is_same_v<T, std::string>)
            return CxShared::Serialization::Serializer::ToJson(std::string(std::string_view(content)));
        else
            return CxShared::Serialization::Serializer::ToJson(content);
    }
    template <class T>
    static std::string ContentTextOf(const T& content);

    static std::string TypeName(const std::type_info& type);
};

// Commands in the order they were added; a name is added once, as in a dictionary.
class CommandBatch {
public:
    template <class T>
    CommandBatch& Add(std::string name, const T& content) {
        for (const auto& call : calls_) {
            if (call.Name == name)
                throw std::invalid_argument("The command " + name + " is already in the batch");
        }
        calls_.push_back(CommandCall::Of(std::move(name), content));
        return *this;
    }
    const std::vector<CommandCall>& Calls() const { return calls_; }

private:
    std::vector<CommandCall> calls_;
};

// The client's only way to change the player record itself: a named command of the shared rules
// runs at once on the cached record (KCache::OurProfile), and its report goes to the server, which
// runs the same command. The runner does not raise the cache's change event; the caller calls
// KCache::OurProfile().Updated() when screens should redraw. Main thread only.
class Command {
public:
    // Runs locally; sends and logs nothing. An unknown name raises CommandNotFound, malformed
    // content the serializer's error; both reach the caller.
    template <class T>
    static CxShared::CommandResponse ExecuteCmd(std::string_view name, const T& content) {
        return Run(name, CommandCall::ContentJson(content));
    }
    // Runs, logs "COMMAND: <name> --> <content>" and reports the client's status, whatever it is.
    template <class T>
    static CxShared::CommandResponse Execute(std::string_view name, const T& content) {
        return Execute(CommandCall::Of(std::string(name), content));
    }
    static CxShared::CommandResponse Execute(const CommandCall& call);
    // Runs every command in order and reports them in one message. When one throws, the error
    // reaches the caller and nothing is sent (the commands before it have changed the record).
    static std::vector<CxShared::CommandResponse> ExecuteBatch(const CommandBatch& cmds);

    // The sink the reports go to; none installed: reports are dropped with an error in the log.
    static void SetReportSink(ICommandReportSink* sink);
    static ICommandReportSink* ReportSink();

private:
    static CxShared::CommandResponse Run(std::string_view name, const std::string& json);
};

template <class T>
std::string CommandCall::ContentTextOf(const T& content) {
    if constexpr (std::is_null_pointer_v<T>) {
        return {};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(content));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Utility::LogText(content);
    } else if constexpr (requires {
                             content.has_value();
                             *content;
                         }) {
        return content ? ContentTextOf(*content) : std::string();
    } else if constexpr (CxShared::Serialization::SerializableEnum<T>) {
        return CxShared::EnumText(content);
    } else {
        return TypeName(typeid(T));
    }
}

}  // namespace Korvane::CxClient
