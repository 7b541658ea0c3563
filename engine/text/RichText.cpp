/*
 * Cuts marked-up text into runs that each have one colour, size and weight, and turns colour text
 * into colour values. The parser walks the string once, gathering literal characters in a buffer;
 * a recognised tag first flushes that buffer as a run with the current look and only then changes
 * the look. Colours and sizes sit on stacks, so a closing tag returns to the enclosing value,
 * while bold is a depth counter.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <string_view>

namespace Korvane::Engine {

// `out` is written only on success, so a caller can keep its own default in it.
bool ParseColor(const std::string& text, Color& out) {
    static const std::map<std::string, Color> names = {
        {"white", Color::White()},    {"black", Color::Black()},       {"red", Color::Red()},
        {"green", Color::Green()},    {"blue", Color::Blue()},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},       {"clear", Color::Clear()}};
    if (text.empty())
        return false;
    if (text[0] != '#') {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        auto it = names.find(lower);
        if (it == names.end())
            return false;
        out = it->second;
        return true;
    }
    std::string hex = text.substr(1);
    // Checked up front because from_chars stops quietly at the first character it cannot read and
    // would leave a partial value.
    if (!std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    // Each short digit is doubled, so #f80 becomes ff8800 and, with the opaque alpha added below,
    // ff8800ff.
    if (hex.size() == 3)
        hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6)
        hex += "ff";
    if (hex.size() != 8)
        return false;
    uint32_t value = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    out = Color::Hex(value);
    return true;
}

namespace {
const Color kIconColor = Color::Hex(0xf2c94cff);

// The name of a sprite tag, quoted (sprite name="Coin") or plain (sprite name=Coin); empty when
// the tag is not one.
std::string SpriteName(const std::string& tag) {
    constexpr std::string_view kStart = "sprite name=";
    if (tag.rfind(kStart, 0) != 0)
        return {};
    std::string name = tag.substr(kStart.size());
    if (!name.empty() && name.front() == '"') {
        // Two quotes with nothing between them are only two characters long, so they count as no
        // name.
        if (name.size() < 3 || name.back() != '"')
            return {};
        name = name.substr(1, name.size() - 2);
    }
    // A space left in the name, as when another attribute follows, voids it and the tag stays
    // literal.
    return name.find_first_of("\" <>") == std::string::npos ? name : std::string();
}
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize, bool richText) {
    std::vector<TextRun> runs;
    // The bottom entries are the caller's base look and are not popped, so back() has a value
    // outside any tag too.
    std::vector<Color> colors{baseColor};
    std::vector<int> sizes{baseSize};
    int bold = 0;
    std::string current;
    auto flush = [&] {
        if (current.empty())
            return;
        TextRun run{current, colors.back(), sizes.back(), bold > 0};
        // Text with the same look as the last run joins it, so an empty bold pair inside a word
        // does not split the word in two.
        if (!runs.empty() && runs.back().color == run.color && runs.back().size == run.size &&
            runs.back().bold == run.bold)
            runs.back().text += current;
        else
            runs.push_back(std::move(run));
        current.clear();
    };
    if (!richText) {
        current = text;
        flush();
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            current += text[i++];
            continue;
        }
        size_t close = text.find('>', i);
        // Without a closing bracket from here on, no later tag can be complete either, so the rest
        // is literal.
        if (close == std::string::npos) {
            current += text.substr(i);
            break;
        }
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        if (tag.rfind("color=", 0) == 0) {
            Color c;
            if (ParseColor(tag.substr(6), c)) {
                flush();
                colors.push_back(c);
                handled = true;
            }
        } else if (tag.rfind("size=", 0) == 0) {
            int size = 0;
            std::string value = tag.substr(5);
            // "70%" is a share of the base size (not of the enclosing tag's), as the markup means it.
            const bool percent = !value.empty() && value.back() == '%';
            if (percent)
                value.pop_back();
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            const bool read = ec == std::errc() && ptr == value.data() + value.size() && !value.empty();
            // Rounds to the nearest pixel: 70% of a base of 24 is (1680 + 50) / 100 = 17. Tiny
            // shares are raised to 1, and a percentage out of range becomes 0, which the next
            // check refuses.
            if (read && percent)
                size = size > 0 && size <= 10000 ? std::max(1, (baseSize * size + 50) / 100) : 0;
            if (read && size > 0 && size <= 512) {
                flush();
                sizes.push_back(size);
                handled = true;
            }
        } else if (const std::string name = SpriteName(tag); !name.empty()) {
            // An inline icon: there are no icon atlases, so its name stands in, marked out.
            flush();
            // Pushed directly instead of through `current`, so the icon does not merge into the
            // run before it.
            runs.push_back(TextRun{name + " ", kIconColor, sizes.back(), true});
            handled = true;
        } else if (tag == "b") {
            flush();
            ++bold;
            handled = true;
        } else if (tag == "/color" && colors.size() > 1) {
            flush();
            colors.pop_back();
            handled = true;
        } else if (tag == "/size" && sizes.size() > 1) {
            flush();
            sizes.pop_back();
            handled = true;
        } else if (tag == "/b" && bold > 0) {
            flush();
            --bold;
            handled = true;
        }
        if (handled) {
            i = close + 1;
        } else {
            // Only the bracket is taken as text and the scan goes on right after it. A lone "<" in
            // front of a real tag would otherwise swallow that tag, since the search for ">" finds
            // the tag's own end.
            current += '<';
            ++i;
        }
    }
    flush();
    return runs;
}

}  // namespace Korvane::Engine
