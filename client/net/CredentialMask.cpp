/*
 * Produces the text that stands for an outgoing body in the log, chosen by route. Login and link
 * bodies are parsed, masked field by field and serialized again, so the logged text may be laid
 * out differently from the one sent; routes without a rule here are returned as they are.
 */
#include "client/net/CredentialMask.h"

#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

namespace {

using CxShared::Serialization::Serializer;

// An absent field stays absent, so the log still shows whether it was sent.
void Mask(std::optional<std::string>& value) {
    if (value.has_value())
        value = std::string(kCredentialMask);
}

}  // namespace

std::string MaskCredentials(CxShared::ServerRoutes route, std::string_view body) {
    if (route == CxShared::ServerRoutes::ClientLog) {
        return "<client log, " + std::to_string(body.size()) + " bytes>";
    }
    try {
        if (route == CxShared::ServerRoutes::Login) {
            auto login = Serializer::FromJson<CxShared::LoginRequest>(body);
            Mask(login.sessionId);
            return Serializer::ToJson(login);
        }
        if (route == CxShared::ServerRoutes::LinkAccount) {
            auto link = Serializer::FromJson<CxShared::LinkAccountRequestDTO>(body);
            if (link.data.has_value()) {
                Mask(link.data->token);
                Mask(link.data->authCode);
                Mask(link.data->idToken);
            }
            return Serializer::ToJson(link);
        }
    } catch (const std::exception&) {
        // Fixed text instead of the exception's message, which could quote part of the body.
        return "<body withheld: it may hold credentials and does not parse>";
    }
    return std::string(body);
}

}  // namespace Korvane::CxClient
