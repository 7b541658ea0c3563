/*
 * Chooses at compile time how a JSON value becomes a C++ value. Read<T> forwards to Reader<T>,
 * whose general form handles enums and whatever the JSON library converts itself, while
 * specialisations cover colours, materials, texts, references and pairs. Pairs and lists call Read
 * again for their parts, so new element types need only a Reader of their own. Bad input surfaces
 * as an exception.
 */
#pragma once
// How authored data assets read their keys and values from JSON: enums by member name (or
// number), strings as they are, colours as "#rrggbb" or "#rrggbbaa", localized texts and asset
// references as strings, materials as {"kind", "name", "floats", "colors"}.

#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SerializedTuple.h"
#include "client/app/localization/LocalizedString.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient::DataJson {

Engine::Color ReadColor(const nlohmann::json& value);
Engine::MaterialPtr ReadMaterial(const nlohmann::json& value);

// Declared ahead of the readers because the pair reader below calls it for its two items.
template <class T>
T Read(const nlohmann::json& value);

// A struct rather than overloaded functions, since the pair case needs partial specialisation,
// which function templates do not allow.
template <class T>
struct Reader {
    static T Read(const nlohmann::json& value) {
        if constexpr (std::is_enum_v<T>) {
            // Only enums with registered member names accept text. Others go straight to the
            // numeric conversion below, where a string makes the JSON library throw.
            if constexpr (CxShared::Serialization::SerializableEnum<T>) {
                if (value.is_string()) {
                    const std::string text = value.get<std::string>();
                    for (const auto& member : CxShared::Serialization::EnumMembers<T>()) {
                        if (member.name == text)
                            return member.value;
                    }
                    throw std::invalid_argument("\"" + text + "\" is no member of the enum");
                }
            }
            // The number is cast without being compared with the members, so a value that no
            // member has passes through unchanged.
            return static_cast<T>(value.get<std::underlying_type_t<T>>());
        } else {
            return value.get<T>();
        }
    }
};
template <>
struct Reader<Engine::Color> {
    static Engine::Color Read(const nlohmann::json& value) { return ReadColor(value); }
};
template <>
struct Reader<Engine::MaterialPtr> {
    static Engine::MaterialPtr Read(const nlohmann::json& value) { return ReadMaterial(value); }
};
template <>
struct Reader<Engine::LocalizedString> {
    static Engine::LocalizedString Read(const nlohmann::json& value) {
        return {value.get<std::string>(), false};
    }
};
template <>
struct Reader<SpriteReference> {
    // Only the address is stored; reading a reference loads no asset.
    static SpriteReference Read(const nlohmann::json& value) { return {value.get<std::string>()}; }
};
template <>
struct Reader<TemplateReference> {
    static TemplateReference Read(const nlohmann::json& value) { return {value.get<std::string>()}; }
};
template <class A, class B>
struct Reader<Engine::DataStructure::SerializedTuple<A, B>> {
    static Engine::DataStructure::SerializedTuple<A, B> Read(const nlohmann::json& value) {
        // Both items are required: at() throws when either name is missing.
        return {DataJson::Read<A>(value.at("Item1")), DataJson::Read<B>(value.at("Item2"))};
    }
};

template <class T>
T Read(const nlohmann::json& value) {
    return Reader<T>::Read(value);
}

// A list of T; a missing member is an empty list.
template <class T>
std::vector<T> ReadList(const nlohmann::json& fields, const char* name) {
    // Entries keep their file order and duplicates stay. One unreadable entry throws out of the
    // whole call, so the caller never receives a partial list.
    std::vector<T> list;
    if (auto it = fields.find(name); it != fields.end()) {
        for (const auto& entry : *it)
            list.push_back(Read<T>(entry));
    }
    return list;
}

}  // namespace Korvane::CxClient::DataJson
