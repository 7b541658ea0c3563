/*
 * Turns the JSON text of colours and materials into engine values, refusing malformed input with
 * an exception instead of substituting a default. Material colours go through the same colour
 * reader, so both follow one notation.
 */
#include "client/app/data/DataValueJson.h"

#include <array>
#include <charconv>

namespace Korvane::CxClient::DataJson {

using Engine::Color;
using Engine::Material;
using Engine::MaterialKind;

Color ReadColor(const nlohmann::json& value) {
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument("A colour is written \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    std::uint32_t rgba = 0;
    // Parsing stops at the first character that is no hex digit, so the end must be compared too:
    // "#12345g" parses five digits and is still refused.
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), rgba, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("\"" + text + "\" is not a colour");
    // Six digits carry no alpha, so an opaque one is appended: "#ff8000" is read as 0xff8000 and
    // becomes 0xff8000ff.
    if (text.size() == 7)
        rgba = (rgba << 8) | 0xffu;
    return Color::Hex(rgba);
}

Engine::MaterialPtr ReadMaterial(const nlohmann::json& value) {
    static constexpr std::array<std::pair<std::string_view, MaterialKind>, 7> kinds{{
        {"Default", MaterialKind::Default},
        {"GreyScale", MaterialKind::GreyScale},
        {"Dissolve", MaterialKind::Dissolve},
        {"Shock", MaterialKind::Shock},
        {"Freeze", MaterialKind::Freeze},
        {"Glow", MaterialKind::Glow},
        {"HealthPulse", MaterialKind::HealthPulse},
    }};
    // A missing kind means Default, but a kind that is present and unknown is refused; the match
    // is case-sensitive.
    const std::string kindName = value.value("kind", std::string("Default"));
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == kindName; });
    if (kind == kinds.end())
        throw std::invalid_argument("\"" + kindName + "\" is no material kind");
    auto material = Material::Make(kind->second, value.value("name", std::string()));
    if (auto floats = value.find("floats"); floats != value.end()) {
        for (const auto& [key, number] : floats->items())
            material->SetFloat(key, number.get<float>());
    }
    if (auto colors = value.find("colors"); colors != value.end()) {
        for (const auto& [key, colour] : colors->items())
            material->SetColor(key, ReadColor(colour));
    }
    return material;
}

}  // namespace Korvane::CxClient::DataJson
