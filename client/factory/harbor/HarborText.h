#pragma once
// A ship stat's decimal text, as the number prints ("50", "2.5").

#include <string>

namespace Korvane::CxClient {

inline std::string StatText(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace Korvane::CxClient
