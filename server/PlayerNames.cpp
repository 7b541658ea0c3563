/*
 * Trims the name first and then checks it, so outer tabs and line breaks are dropped while inner
 * ones cause a refusal.
 */
#include "server/PlayerNames.h"

#include "shared/text/Utf8.h"

namespace Korvane::CxServer {

std::optional<std::string> CleanPlayerName(std::string_view name) {
    constexpr std::string_view kBlank = " \t\r\n";
    const std::size_t first = name.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return std::nullopt;
    name = name.substr(first, name.find_last_not_of(kBlank) - first + 1);
    if (!CxShared::Utf8::IsValid(name))
        return std::nullopt;
    std::size_t characters = 0;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
        // Counts code points, not bytes: é is two bytes, 0xc3 and 0xa9, and only the first is
        // counted.
        if ((c & 0xc0) != 0x80)
            ++characters;  // not a continuation byte
    }
    if (characters > kMaxNameCharacters)
        return std::nullopt;
    return std::string(name);
}

}  // namespace Korvane::CxServer
