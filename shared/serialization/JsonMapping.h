// How each member type maps to JSON: JsonMapping<T>::Write appends a value, JsonMapping<T>::Read fills
// an existing value from the reader (populate semantics: records filled in place, lists appended,
// arrays replaced, dictionary entries replaced or added by key). Other types can be mapped by
// specialising JsonMapping in this namespace.
//
// Reading JSON null: an optional becomes empty; a non-optional string, list, array, dictionary or
// record is reset to its empty or default value (tolerant, so that a record written by a peer whose
// member was null reads back); a number, bool, enum, DateTime or Guid cannot be null and fails.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/serialization/JsonReader.h"
#include "shared/serialization/JsonWriter.h"
#include "shared/serialization/NumberText.h"
#include "shared/serialization/Record.h"
#include "shared/serialization/SerializationError.h"

namespace Korvane::CxShared::Serialization {

template <class T>
struct JsonMapping {
    static_assert(!UndeclaredDerivedRecord<T>,
                  "this type derives from a record but declares no member list of its own: add "
                  "CX_RECORD_DERIVED(Self, Base, ...) to it");
    static_assert(UndeclaredDerivedRecord<T>, "this type is not supported by the JSON mapping");
};

template <class T>
void WriteJson(JsonWriter& writer, const T& value) {
    JsonMapping<T>::Write(writer, value);
}

template <class T>
void ReadJson(JsonReader& reader, T& value) {
    JsonMapping<T>::Read(reader, value);
}

namespace Detail {

inline bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// A token that the expected type cannot take.
[[noreturn]] void FailToken(JsonReader& reader, JsonReader::Token token, std::string_view expected);

// The start every list, dictionary and record mapping shares: JSON null is consumed and answers false
// (the caller resets its value), the opening '[' or '{' is consumed and answers true, and any other
// token fails as not being `expected`.
inline bool BeginOrNull(JsonReader& reader, JsonReader::Token opener, std::string_view expected) {
    const auto token = reader.Peek();
    if (token == JsonReader::Token::Null) {
        reader.ReadNull();
        return false;
    }
    if (token != opener) {
        FailToken(reader, token, expected);
    }
    if (opener == JsonReader::Token::Array) {
        reader.BeginArray();
    } else {
        reader.BeginObject();
    }
    return true;
}

template <class I>
concept JsonInteger = std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
                      !std::is_same_v<I, wchar_t> && !std::is_same_v<I, char8_t> &&
                      !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t>;

template <class I>
constexpr std::string_view IntegerName() {
    constexpr bool s = std::is_signed_v<I>;
    switch (sizeof(I)) {
        case 1:
            return s ? "SByte" : "Byte";
        case 2:
            return s ? "Int16" : "UInt16";
        case 4:
            return s ? "Int32" : "UInt32";
        default:
            return s ? "Int64" : "UInt64";
    }
}

[[noreturn]] void FailIntegerRange(JsonReader& reader, const JsonReader::Number& number,
                                   std::string_view type);
[[noreturn]] void FailNotInteger(JsonReader& reader, const JsonReader::Number& number);

// The integer value of a number token: integer tokens exactly, float tokens when their value is whole;
// out-of-range values fail.
template <JsonInteger I>
I ToInteger(JsonReader& reader, const JsonReader::Number& number) {
    const char* first = number.text.data();
    const char* last = first + number.text.size();
    if (number.integral) {
        if constexpr (std::is_signed_v<I>) {
            long long value = 0;
            const auto result = std::from_chars(first, last, value);
            if (result.ec == std::errc() && std::in_range<I>(value)) {
                return static_cast<I>(value);
            }
        } else {
            if (*first == '-') {
                if (number.text == "-0") {
                    return 0;
                }
            } else {
                unsigned long long value = 0;
                const auto result = std::from_chars(first, last, value);
                if (result.ec == std::errc() && std::in_range<I>(value)) {
                    return static_cast<I>(value);
                }
            }
        }
        FailIntegerRange(reader, number, IntegerName<I>());
    }
    const double value = ParseDouble(number.text);
    if (!std::isfinite(value) || value != std::trunc(value)) {
        if (!std::isfinite(value)) {
            FailIntegerRange(reader, number, IntegerName<I>());
        }
        FailNotInteger(reader, number);
    }
    constexpr double low = static_cast<double>(std::numeric_limits<I>::min());
    // 64-bit limits are not exact doubles: compare with the power of two just above them.
    constexpr bool wide = sizeof(I) == 8;
    constexpr double high = wide ? (std::is_signed_v<I> ? 9223372036854775808.0 : 18446744073709551616.0)
                                 : static_cast<double>(std::numeric_limits<I>::max());
    if (value < low || (wide ? value >= high : value > high)) {
        FailIntegerRange(reader, number, IntegerName<I>());
    }
    return static_cast<I>(value);
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    constexpr auto members = EnumMembers<E>();
    for (const auto& member : members) {
        if (member.name == name) {
            return member.value;
        }
    }
    for (const auto& member : members) {
        if (AsciiEqualsIgnoreCase(member.name, name)) {
            return member.value;
        }
    }
    return std::nullopt;
}

// The name of the first member with this value; empty for a value that is no member.
template <class E>
std::string_view EnumName(E value) {
    for (const auto& member : EnumMembers<E>()) {
        if (member.value == value) {
            return member.name;
        }
    }
    return {};
}

// The integer type that carries an enum's values (plain char widened to a signed or unsigned byte).
template <class E>
using EnumInteger = std::conditional_t<std::is_same_v<std::underlying_type_t<E>, char>,
                                       std::conditional_t<std::is_signed_v<char>, signed char, unsigned char>,
                                       std::underlying_type_t<E>>;

// An enum from text: a member name (exact, then ignoring case) or a decimal integer.
template <class E>
std::optional<E> EnumFromText(std::string_view text) {
    if (auto named = EnumFromName<E>(text)) {
        return named;
    }
    using I = EnumInteger<E>;
    if (!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
        std::conditional_t<std::is_signed_v<I>, long long, unsigned long long> value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size() && std::in_range<I>(value)) {
            return static_cast<E>(static_cast<I>(value));
        }
    }
    return std::nullopt;
}

template <class T>
struct IsGetterMember : std::false_type {};
template <class F>
struct IsGetterMember<GetterMember<F>> : std::true_type {};

template <size_t N>
constexpr bool HasDuplicateKey(const std::array<std::string_view, N>& keys) {
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = i + 1; j < N; ++j) {
            if (keys[i] == keys[j]) {
                return true;
            }
        }
    }
    return false;
}

// Appends the elements of a JSON array (its '[' consumed) to a container. An element that fails is not
// kept; the elements before it are.
template <class T, class Container>
void AppendElements(JsonReader& reader, Container& container) {
    size_t index = 0;
    try {
        for (bool more = reader.FirstElement(); more; more = reader.NextElement(), ++index) {
            if constexpr (std::is_same_v<T, bool>) {
                bool element = false;
                ReadJson(reader, element);
                container.push_back(element);
            } else {
                container.emplace_back();
                try {
                    ReadJson(reader, container.back());
                } catch (...) {
                    container.pop_back();
                    throw;
                }
            }
        }
    } catch (SerializationError& error) {
        error.PrependPathIndex(index);
        throw;
    }
}

template <class Container>
void WriteElements(JsonWriter& writer, const Container& container) {
    using T = typename Container::value_type;
    writer.BeginArray();
    for (const auto& element : container) {
        WriteJson<T>(writer, element);
    }
    writer.EndArray();
}

}  // namespace Detail

// ---- scalars ----

template <>
struct JsonMapping<bool> {
    static void Write(JsonWriter& writer, bool value) { writer.Bool(value); }
    static void Read(JsonReader& reader, bool& value) {
        const auto token = reader.Peek();
        if (token != JsonReader::Token::True && token != JsonReader::Token::False) {
            Detail::FailToken(reader, token, "Boolean");
        }
        value = reader.ReadBool();
    }
};

template <Detail::JsonInteger I>
struct JsonMapping<I> {
    static void Write(JsonWriter& writer, I value) {
        if constexpr (std::is_signed_v<I>) {
            writer.Int(value);
        } else {
            writer.UInt(value);
        }
    }
    static void Read(JsonReader& reader, I& value) {
        const auto token = reader.Peek();
        if (token != JsonReader::Token::Number) {
            Detail::FailToken(reader, token, Detail::IntegerName<I>());
        }
        value = Detail::ToInteger<I>(reader, reader.ReadNumber());
    }
};

namespace Detail {
// Floats and doubles: number tokens (integer or not), or the strings "NaN", "Infinity" and "-Infinity".
// The decimal text is rounded once, directly to the member's width: reading a float through a double
// first would round twice and can miss the float whose shortest text was written (7.038531E-26 is one).
template <class F>
F ReadFloating(JsonReader& reader, std::string_view typeName) {
    const auto token = reader.Peek();
    if (token == JsonReader::Token::Number) {
        const auto number = reader.ReadNumber();
        if constexpr (std::is_same_v<F, float>) {
            return ParseFloat(number.text);
        } else {
            return ParseDouble(number.text);
        }
    }
    if (token == JsonReader::Token::String) {
        const size_t offset = reader.Offset();
        const std::string_view text = reader.ReadStringView();
        if (auto special = ParseSpecialDouble(text)) {
            return static_cast<F>(*special);
        }
        reader.FailAt(
            "Could not convert string to " + std::string(typeName) + ": '" + std::string(text) + "'", offset);
    }
    FailToken(reader, token, typeName);
}
}  // namespace Detail

template <>
struct JsonMapping<float> {
    static void Write(JsonWriter& writer, float value) { writer.Float(value); }
    static void Read(JsonReader& reader, float& value) {
        value = Detail::ReadFloating<float>(reader, "Single");
    }
};

template <>
struct JsonMapping<double> {
    static void Write(JsonWriter& writer, double value) { writer.Double(value); }
    static void Read(JsonReader& reader, double& value) {
        value = Detail::ReadFloating<double>(reader, "Double");
    }
};

template <>
struct JsonMapping<std::string> {
    static void Write(JsonWriter& writer, const std::string& value) { writer.String(value); }
    static void Read(JsonReader& reader, std::string& value) {
        const auto token = reader.Peek();
        if (token == JsonReader::Token::String) {
            reader.ReadString(value);
        } else if (token == JsonReader::Token::Null) {
            reader.ReadNull();
            value.clear();
        } else {
            Detail::FailToken(reader, token, "String");
        }
    }
};

// Enums: written as their integer value; read from an integer (any value of the underlying type, a
// member or not) or from a member name, matched exactly first and then ignoring case.
template <SerializableEnum E>
struct JsonMapping<E> {
    using Integer = Detail::EnumInteger<E>;
    static void Write(JsonWriter& writer, E value) { WriteJson(writer, static_cast<Integer>(value)); }
    static void Read(JsonReader& reader, E& value) {
        const auto token = reader.Peek();
        if (token == JsonReader::Token::Number) {
            value = static_cast<E>(Detail::ToInteger<Integer>(reader, reader.ReadNumber()));
            return;
        }
        if (token == JsonReader::Token::String) {
            const size_t offset = reader.Offset();
            const std::string_view text = reader.ReadStringView();
            if (auto parsed = Detail::EnumFromText<E>(text)) {
                value = *parsed;
                return;
            }
            reader.FailAt("Requested enum value '" + std::string(text) + "' was not found", offset);
        }
        Detail::FailToken(reader, token, "an enum value");
    }
};

template <>
struct JsonMapping<DateTime> {
    static void Write(JsonWriter& writer, const DateTime& value) { writer.String(value.ToIsoString()); }
    static void Read(JsonReader& reader, DateTime& value);
};

template <>
struct JsonMapping<Guid> {
    static void Write(JsonWriter& writer, const Guid& value) { writer.String(value.ToString()); }
    static void Read(JsonReader& reader, Guid& value);
};

template <>
struct JsonMapping<JsonText> {
    static void Write(JsonWriter& writer, const JsonText& value) {
        if (value.Text.empty()) {
            writer.Null();
        } else {
            writer.Raw(value.Text);
        }
    }
    // The member changes only when the whole value has been read, so a failure never leaves part of a
    // value behind (which would not be JSON).
    static void Read(JsonReader& reader, JsonText& value) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            value.Text.clear();
            return;
        }
        std::string text;
        reader.ReadCompact(text);
        value.Text = std::move(text);
    }
};

// ---- containers ----

template <class T>
struct JsonMapping<std::optional<T>> {
    static void Write(JsonWriter& writer, const std::optional<T>& value) {
        if (value) {
            WriteJson(writer, *value);
        } else {
            writer.Null();
        }
    }
    static void Read(JsonReader& reader, std::optional<T>& value) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            value.reset();
            return;
        }
        if (value) {
            ReadJson(reader, *value);  // an existing object is filled in place, an existing list appended to
            return;
        }
        T fresh{};
        ReadJson(reader, fresh);
        value = std::move(fresh);
    }
};

// A list: populate appends the text's elements.
template <class T>
struct JsonMapping<std::vector<T>> {
    static void Write(JsonWriter& writer, const std::vector<T>& value) {
        Detail::WriteElements(writer, value);
    }
    static void Read(JsonReader& reader, std::vector<T>& value) {
        if (!Detail::BeginOrNull(reader, JsonReader::Token::Array, "a list")) {
            value.clear();
            return;
        }
        Detail::AppendElements<T>(reader, value);
    }
};

// An array: populate replaces it with the text's elements (unchanged when reading fails).
template <class T>
struct JsonMapping<Array<T>> {
    static void Write(JsonWriter& writer, const Array<T>& value) { Detail::WriteElements(writer, value); }
    static void Read(JsonReader& reader, Array<T>& value) {
        if (!Detail::BeginOrNull(reader, JsonReader::Token::Array, "an array")) {
            value.clear();
            return;
        }
        Array<T> fresh;
        Detail::AppendElements<T>(reader, fresh);
        value = std::move(fresh);
    }
};

// Dictionary keys: strings as they are, integers as decimal text, enums by member name (read: a member
// name, exactly and then ignoring case, or a decimal integer).
template <class K>
struct DictionaryKey {
    static_assert(sizeof(K) == 0, "dictionary keys must be strings, integers or CX_ENUM enums");
};

template <>
struct DictionaryKey<std::string> {
    static void Write(JsonWriter& writer, const std::string& key) { writer.Key(key); }
    static std::string Parse(JsonReader&, std::string_view text, size_t) { return std::string(text); }
    static std::string Text(const std::string& key) { return key; }
};

template <Detail::JsonInteger I>
struct DictionaryKey<I> {
    static void Write(JsonWriter& writer, I key) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, key);
        writer.Key(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
    }
    static I Parse(JsonReader& reader, std::string_view text, size_t offset) {
        I value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            reader.FailAt("Could not convert dictionary key '" + std::string(text) + "' to " +
                              std::string(Detail::IntegerName<I>()),
                          offset);
        }
        return value;
    }
    static std::string Text(I key) { return std::to_string(key); }
};

template <SerializableEnum E>
struct DictionaryKey<E> {
    static void Write(JsonWriter& writer, E key) {
        const std::string_view name = Detail::EnumName(key);
        if (!name.empty()) {
            writer.Key(name);
        } else {
            writer.Key(Text(key));
        }
    }
    static E Parse(JsonReader& reader, std::string_view text, size_t offset) {
        if (auto parsed = Detail::EnumFromText<E>(text)) {
            return *parsed;
        }
        reader.FailAt("Requested enum value '" + std::string(text) + "' was not found (dictionary key)",
                      offset);
    }
    static std::string Text(E key) {
        const std::string_view name = Detail::EnumName(key);
        return name.empty() ? std::to_string(static_cast<Detail::EnumInteger<E>>(key)) : std::string(name);
    }
};

// A dictionary: populate replaces the entries whose key the text names and adds the others.
template <class K, class V, class H>
struct JsonMapping<Dictionary<K, V, H>> {
    static void Write(JsonWriter& writer, const Dictionary<K, V, H>& value) {
        writer.BeginObject();
        for (const auto& entry : value) {
            DictionaryKey<K>::Write(writer, entry.first);
            WriteJson(writer, entry.second);
        }
        writer.EndObject();
    }
    static void Read(JsonReader& reader, Dictionary<K, V, H>& value) {
        if (!Detail::BeginOrNull(reader, JsonReader::Token::Object, "a dictionary")) {
            value.Clear();
            return;
        }
        std::string_view text;
        for (bool more = reader.FirstKey(text); more; more = reader.NextKey(text)) {
            K key = DictionaryKey<K>::Parse(reader, text, reader.KeyOffset());
            V entry{};
            try {
                ReadJson(reader, entry);
            } catch (SerializationError& error) {
                error.PrependPathKey(DictionaryKey<K>::Text(key));
                throw;
            }
            value[key] = std::move(entry);
        }
    }
};

// ---- records ----

// A record declared with CX_COMPILED_MAPPING: its mapping lives in one translation unit.
template <class T>
concept CompiledRecord = requires(JsonWriter& writer, JsonReader& reader, const T& in, T& out) {
    CxWriteRecord(writer, in, CompiledMappingTag<T>{});
    CxReadRecord(reader, out, CompiledMappingTag<T>{});
};

template <SerializableRecord T>
struct JsonMapping<T> {
    static constexpr size_t kCount = RecordMemberCount<T>;

    static void Write(JsonWriter& writer, const T& value) {
        if constexpr (CompiledRecord<T>) {
            CxWriteRecord(writer, value, CompiledMappingTag<T>{});
        } else {
            WriteObject(writer, value);
        }
    }

    static void Read(JsonReader& reader, T& value) {
        if constexpr (CompiledRecord<T>) {
            CxReadRecord(reader, value, CompiledMappingTag<T>{});
        } else {
            ReadObject(reader, value);
        }
    }

    // The mapping itself; CX_DEFINE_COMPILED_MAPPING instantiates it for a compiled record.
    static void WriteObject(JsonWriter& writer, const T& value) {
        writer.BeginObject();
        WriteMembers(writer, value, std::make_index_sequence<kCount>{});
        writer.EndObject();
    }

    static void ReadObject(JsonReader& reader, T& value) {
        if (!Detail::BeginOrNull(reader, JsonReader::Token::Object, "an object")) {
            value = T{};
            return;
        }
        ReadMembers(reader, value);
    }

private:
    template <size_t... I>
    static constexpr std::array<std::string_view, kCount> MakeKeys(std::index_sequence<I...>) {
        return {RecordMember<T, I>().key...};
    }
    static constexpr std::array<std::string_view, kCount> kKeys =
        MakeKeys(std::make_index_sequence<kCount>{});
    static_assert(!Detail::HasDuplicateKey(kKeys), "a record lists two members under one JSON key");

    template <size_t I>
    static void WriteMember(JsonWriter& writer, const T& value) {
        constexpr auto member = RecordMember<T, I>();
        writer.Key(member.key);
        if constexpr (Detail::IsGetterMember<std::remove_const_t<decltype(member)>>::value) {
            const auto& computed = (value.*(member.getter))();
            WriteJson<std::remove_cvref_t<decltype(computed)>>(writer, computed);
        } else {
            WriteJson(writer, value.*(member.field));
        }
    }
    template <size_t... I>
    static void WriteMembers(JsonWriter& writer, const T& value, std::index_sequence<I...>) {
        (WriteMember<I>(writer, value), ...);
    }

    template <size_t I>
    static void ReadMember(JsonReader& reader, T& value) {
        constexpr auto member = RecordMember<T, I>();
        if constexpr (Detail::IsGetterMember<std::remove_const_t<decltype(member)>>::value) {
            reader.SkipValue();  // computed members are written but never read
        } else {
            ReadJson(reader, value.*(member.field));
        }
    }
    using MemberReader = void (*)(JsonReader&, T&);
    template <size_t... I>
    static constexpr std::array<MemberReader, kCount> MakeReaders(std::index_sequence<I...>) {
        return {&ReadMember<I>...};
    }

    // Exact key first (trying the member after the previous one first, since peers write members in
    // declaration order), then ignoring ASCII case; kCount when no member matches.
    static size_t Find(std::string_view key, size_t expected) {
        if (expected < kCount && kKeys[expected] == key) {
            return expected;
        }
        for (size_t i = 0; i < kCount; ++i) {
            if (kKeys[i] == key) {
                return i;
            }
        }
        for (size_t i = 0; i < kCount; ++i) {
            if (Detail::AsciiEqualsIgnoreCase(kKeys[i], key)) {
                return i;
            }
        }
        return kCount;
    }

    static void ReadMembers(JsonReader& reader, T& value) {
        static constexpr std::array<MemberReader, kCount> readers =
            MakeReaders(std::make_index_sequence<kCount>{});
        std::string_view key;
        std::string_view pathKey;
        bool inValue = false;
        size_t expected = 0;
        try {
            for (bool more = reader.FirstKey(key); more; more = reader.NextKey(key)) {
                const size_t index = Find(key, expected);
                inValue = true;
                if (index == kCount) {
                    pathKey = key;  // unknown key: its value is skipped whole
                    reader.SkipValue();
                } else {
                    pathKey = kKeys[index];
                    readers[index](reader, value);
                    expected = index + 1;
                }
                inValue = false;
            }
        } catch (SerializationError& error) {
            if (inValue) {
                error.PrependPathKey(pathKey);
            }
            throw;
        }
    }
};

}  // namespace Korvane::CxShared::Serialization

// In one .cpp, at namespace scope in the record's namespace: the definitions that CX_COMPILED_MAPPING
// declared.
#define CX_DEFINE_COMPILED_MAPPING(Self)                                                          \
    void CxWriteRecord(::Korvane::CxShared::Serialization::JsonWriter& writer, const Self& value, \
                       ::Korvane::CxShared::Serialization::CompiledMappingTag<Self>) {            \
        ::Korvane::CxShared::Serialization::JsonMapping<Self>::WriteObject(writer, value);        \
    }                                                                                             \
    void CxReadRecord(::Korvane::CxShared::Serialization::JsonReader& reader, Self& value,        \
                      ::Korvane::CxShared::Serialization::CompiledMappingTag<Self>) {             \
        ::Korvane::CxShared::Serialization::JsonMapping<Self>::ReadObject(reader, value);         \
    }
