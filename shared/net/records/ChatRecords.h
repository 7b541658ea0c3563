#pragma once
// Bodies of the chat routes; one-letter keys on the wire.

#include <optional>
#include <string>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct UpdateChatRequest {
    int i = 0;  // index of the last chat line the client holds

    CX_RECORD(UpdateChatRequest, i)
};

struct UpdateChatResponse {
    std::optional<std::string> t;  // the line's text
    std::optional<std::string> n;  // the sender's name
    int i = 0;                     // the line's index

    CX_RECORD(UpdateChatResponse, t, n, i)
};

struct SendChatLineRequest {
    std::optional<std::string> t;  // the text to post

    CX_RECORD(SendChatLineRequest, t)
};

}  // namespace Korvane::CxShared
