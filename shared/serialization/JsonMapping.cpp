/*
 * Builds the conversion errors of the JSON mapping and reads dates and GUIDs from JSON strings.
 * Both readers check the token, note its offset, take the text and parse it. They assign the
 * target only on success, so a failed read leaves the old value in place.
 */
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxShared::Serialization {
namespace Detail {
namespace {

std::string_view TokenName(JsonReader::Token token) {
    switch (token) {
        case JsonReader::Token::Object: return "an object";
        case JsonReader::Token::Array: return "an array";
        case JsonReader::Token::String: return "a string";
        case JsonReader::Token::Number: return "a number";
        case JsonReader::Token::True:
        case JsonReader::Token::False: return "a boolean";
        case JsonReader::Token::Null: return "null";
        default: return "a value";
    }
}

}  // namespace

// Declared [[noreturn]], so it relies on the reader's fail calls not returning. End and Invalid
// stand for no value at all and are reported as unexpected input, not as a failed conversion.
void FailToken(JsonReader& reader, JsonReader::Token token, std::string_view expected) {
    if (token == JsonReader::Token::End || token == JsonReader::Token::Invalid) {
        reader.FailUnexpected("a value");
    }
    reader.Fail("Cannot convert " + std::string(TokenName(token)) + " to " + std::string(expected));
}

void FailIntegerRange(JsonReader& reader, const JsonReader::Number& number, std::string_view type) {
    // The number is already consumed by now, so the error uses the offset stored with it; 300 read
    // into a Byte member ends here.
    reader.FailAt("JSON integer " + std::string(number.text) + " is too large or small for " + std::string(type),
                  number.offset);
}

void FailNotInteger(JsonReader& reader, const JsonReader::Number& number) {
    reader.FailAt("Input string '" + std::string(number.text) + "' is not a valid integer", number.offset);
}

}  // namespace Detail

void JsonMapping<DateTime>::Read(JsonReader& reader, DateTime& value) {
    const auto token = reader.Peek();
    if (token != JsonReader::Token::String) {
        Detail::FailToken(reader, token, "DateTime");
    }
    // Noted before the read moves the reader on, so that a parse error points at the string
    // itself.
    const size_t offset = reader.Offset();
    const std::string_view text = reader.ReadStringView();
    if (auto parsed = DateTime::TryParseIso(text)) {
        value = *parsed;
        return;
    }
    reader.FailAt("Could not convert string to DateTime: '" + std::string(text) + "'", offset);
}

void JsonMapping<Guid>::Read(JsonReader& reader, Guid& value) {
    const auto token = reader.Peek();
    if (token != JsonReader::Token::String) {
        Detail::FailToken(reader, token, "Guid");
    }
    const size_t offset = reader.Offset();
    const std::string_view text = reader.ReadStringView();
    if (auto parsed = Guid::TryParse(text)) {
        value = *parsed;
        return;
    }
    reader.FailAt("Could not convert string to Guid: '" + std::string(text) + "'", offset);
}

}  // namespace Korvane::CxShared::Serialization
