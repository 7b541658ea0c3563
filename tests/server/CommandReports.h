#pragma once
// The command reports the server tests send, as a client writes them.

#include <string>

#include "shared/commands/CommandResult.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxServer::Testing {

template <class T>
std::string Json(const T& value) {
    return CxShared::Serialization::Serializer::ToJson(value);
}

// A command the client ran with `client` as its own status.
inline CxShared::CommandResult Report(
    const std::string& name, const std::string& content,
    CxShared::CommandStatusCode client = CxShared::CommandStatusCode::Succeeded) {
    CxShared::CommandResult report;
    report.Name = name;
    report.ClientStatus = client;
    report.JsonContent = content;
    return report;
}

}  // namespace Korvane::CxServer::Testing
