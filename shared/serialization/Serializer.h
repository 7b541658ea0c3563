// The JSON facade of the shared rules: every record, command content, command report and stored copy
// goes through these operations (mapping rules in JsonMapping.h, declarations in Record.h).
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>

#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxShared::Serialization {

class Serializer {
public:
    Serializer() = delete;

    // JSON text of the value: compact, or indented by two spaces per level when pretty.
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        std::string out;
        JsonWriter writer(out, pretty);
        WriteJson(writer, value);
        return out;
    }

    // A new T (default-constructed, then filled like OverwtriteObject) from the text. Throws
    // SerializationError for malformed text or a value that does not convert.
    template <class T>
    static T FromJson(std::string_view json) {
        JsonReader reader(json);
        if (reader.Peek() == JsonReader::Token::End) {
            reader.Fail("No JSON content");
        }
        T value{};
        ReadJson(reader, value);
        reader.ExpectEnd();
        return value;
    }

    // Populate: fills the members the text names into the existing target; the others keep their values.
    // The text must be an object (or an array, for a list target). When reading fails midway, the
    // members set before the failure stay set.
    template <class T>
    static void OverwtriteObject(std::string_view json, T& target) {
        JsonReader reader(json);
        const auto token = reader.Peek();
        if (token != JsonReader::Token::Object && token != JsonReader::Token::Array) {
            reader.FailUnexpected("a JSON object or array to populate from");
        }
        ReadJson(reader, target);
        reader.ExpectEnd();
    }

    // The top-level member propertyName (exact name) of a JSON object, converted to T from its text: a
    // string value without its quotes, a number or boolean as written, an object or array as compact
    // JSON. Strings, bools, numbers, enums (name or number), DateTime and Guid convert from that text;
    // any other T is read from it as JSON. Throws SerializationError when the text is not a JSON
    // object, the member is missing or its text does not convert.
    template <class T>
    static T GetToken(std::string_view json, std::string_view propertyName) {
        const std::string text = TokenText(json, propertyName);
        try {
            return ConvertToken<T>(text);
        } catch (const SerializationError& error) {
            throw SerializationError("The value '" + text + "' of '" + std::string(propertyName) +
                                     "' does not convert: " + error.what());
        }
    }

    // Not implemented: always throws NotImplementedError.
    template <class T>
    [[noreturn]] static std::string ToXml(const T&) {
        throw NotImplementedError();
    }
    template <class T>
    [[noreturn]] static T FromXml(std::string_view) {
        throw NotImplementedError();
    }

private:
    static std::string TokenText(std::string_view json, std::string_view propertyName);
    static std::string_view Trim(std::string_view text);
    [[noreturn]] static void FailConvert(std::string_view text, std::string_view type);

    template <class T>
    static T ConvertToken(const std::string& text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<T, bool>) {
            const std::string_view trimmed = Trim(text);
            if (Detail::AsciiEqualsIgnoreCase(trimmed, "true")) {
                return true;
            }
            if (Detail::AsciiEqualsIgnoreCase(trimmed, "false")) {
                return false;
            }
            FailConvert(text, "Boolean");
        } else if constexpr (std::is_floating_point_v<T>) {
            if (auto special = Detail::ParseSpecialDouble(Trim(text))) {
                return static_cast<T>(*special);
            }
            return FromJson<T>(text);
        } else if constexpr (SerializableEnum<T>) {
            if (auto parsed = Detail::EnumFromText<T>(Trim(text))) {
                return *parsed;
            }
            FailConvert(text, "an enum value");
        } else if constexpr (std::is_same_v<T, DateTime>) {
            if (auto parsed = DateTime::TryParseIso(Trim(text))) {
                return *parsed;
            }
            FailConvert(text, "DateTime");
        } else if constexpr (std::is_same_v<T, Guid>) {
            if (auto parsed = Guid::TryParse(Trim(text))) {
                return *parsed;
            }
            FailConvert(text, "Guid");
        } else {
            return FromJson<T>(text);
        }
    }
};

}  // namespace Korvane::CxShared::Serialization
