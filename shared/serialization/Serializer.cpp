/*
 * Holds the non-template half of the facade. GetToken has TokenText pull one member out of an
 * object as plain text, then ConvertToken trims and converts that text or rejects it through
 * FailConvert.
 */
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::Serialization {

std::string Serializer::TokenText(std::string_view json, std::string_view propertyName) {
    JsonReader reader(json);
    if (reader.Peek() != JsonReader::Token::Object) {
        reader.FailUnexpected("a JSON object");
    }
    reader.BeginObject();
    std::string text;
    bool found = false;
    std::string_view key;
    for (bool more = reader.FirstKey(key); more; more = reader.NextKey(key)) {
        if (key != propertyName) {
            reader.SkipValue();
            continue;
        }
        found = true;  // a repeated name: the last one counts
        // A null adds nothing to the text, so without this {"a":1,"a":null} would return the
        // earlier 1 instead of empty text.
        text.clear();
        switch (reader.Peek()) {
            case JsonReader::Token::String: reader.ReadString(text); break;
            case JsonReader::Token::Number: text.assign(reader.ReadNumber().text); break;
            case JsonReader::Token::Null: reader.ReadNull(); break;
            default: reader.ReadCompact(text); break;
        }
    }
    // Runs before the missing-member error, so text trailing the object is reported first even
    // when the name is absent.
    reader.ExpectEnd();
    if (!found) {
        throw SerializationError("The JSON object has no member '" + std::string(propertyName) + "'");
    }
    return text;
}

// The result is a view into the caller's characters and lives no longer than they do; all-blank
// text gives an empty view.
std::string_view Serializer::Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

void Serializer::FailConvert(std::string_view text, std::string_view type) {
    throw SerializationError("'" + std::string(text) + "' is not a valid " + std::string(type));
}

}  // namespace Korvane::CxShared::Serialization
