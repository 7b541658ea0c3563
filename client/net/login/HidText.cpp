#include "client/net/login/HidText.h"

#include <array>

namespace Korvane::CxClient::LoginScene {

namespace {

// The UTF-8 length of a white-space character at the start of `text`, or 0.
std::size_t SpaceAt(std::string_view text) {
    if (text.empty())
        return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return 1;
    // The multi-byte white space of Unicode: U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
    // U+2029, U+202F, U+205F, U+3000.
    static constexpr std::array<std::string_view, 19> kSpaces = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    for (std::string_view space : kSpaces) {
        if (text.starts_with(space))
            return space.size();
    }
    return 0;
}

std::size_t SpaceBefore(std::string_view text) {
    // White space is one to three bytes long.
    for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
        if (SpaceAt(text.substr(text.size() - n)) == n)
            return n;
    }
    return 0;
}

std::string_view TrimSpace(std::string_view text) {
    while (std::size_t n = SpaceAt(text))
        text.remove_prefix(n);
    while (std::size_t n = SpaceBefore(text))
        text.remove_suffix(n);
    return text;
}

std::string_view TrimHash(std::string_view text) {
    while (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '#')
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string CleanHid(std::string_view typed) {
    return std::string(TrimSpace(TrimHash(TrimSpace(typed))));
}

}  // namespace Korvane::CxClient::LoginScene
