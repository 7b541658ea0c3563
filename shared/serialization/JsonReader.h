// A pull reader over JSON text in memory: the mapping layer asks for the token its member expects and
// the reader delivers it straight from the text (no document tree). Tracks the byte offset for error
// messages and bounds the nesting depth so that hostile input cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/serialization/SerializationError.h"

namespace Korvane::CxShared::Serialization {

class JsonReader {
public:
    static constexpr int kMaxDepth = 512;

    enum class Token : std::uint8_t { End, Object, Array, String, Number, True, False, Null, Invalid };

    struct Number {
        std::string_view text;  // the token as written
        bool integral;          // no fraction and no exponent part
        size_t offset;
    };

    // A leading UTF-8 byte order mark is skipped.
    explicit JsonReader(std::string_view text);

    // Kind of the next token (whitespace skipped); End when only whitespace remains.
    Token Peek() {
        SkipWhitespace();
        return p_ == end_ ? Token::End : Classify(static_cast<unsigned char>(*p_));
    }
    size_t Offset() const { return static_cast<size_t>(p_ - begin_); }

    // Objects: BeginObject, then FirstKey and NextKey until one returns false (the closing brace).
    // Each true return leaves the reader at the member's value. The key view stays valid until the
    // next key is read.
    void BeginObject() {
        Consume('{', "an object");
        Enter();
    }
    bool FirstKey(std::string_view& key) {
        SkipWhitespace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return false;
        }
        ReadKey(&key);
        return true;
    }
    bool NextKey(std::string_view& key) {
        if (!AfterMember('}', "',' or '}' after an object member")) {
            return false;
        }
        ReadKey(&key);
        return true;
    }
    // Offset of the last key read (of its opening quote).
    size_t KeyOffset() const { return keyOffset_; }

    // Arrays: BeginArray, then FirstElement and NextElement until one returns false (the closing bracket).
    void BeginArray() {
        Consume('[', "an array");
        Enter();
    }
    bool FirstElement() {
        SkipWhitespace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return false;
        }
        return true;
    }
    bool NextElement() { return AfterMember(']', "',' or ']' after an array element"); }

    void ReadNull();
    bool ReadBool();
    Number ReadNumber();
    // The decoded string value: escapes resolved, surrogate pairs joined; ill-formed UTF-8 and lone
    // surrogates become U+FFFD.
    void ReadString(std::string& out);
    // The same, as a view valid until the next string value is read.
    std::string_view ReadStringView();
    // Skips one complete value of any kind, checking that it is well-formed.
    void SkipValue();
    // One complete value as compact JSON text (strings re-escaped, numbers as written).
    void ReadCompact(std::string& out);
    // Fails unless only whitespace remains.
    void ExpectEnd();

    [[noreturn]] void Fail(std::string reason) const { FailAt(std::move(reason), Offset()); }
    [[noreturn]] void FailAt(std::string reason, size_t offset) const;
    // "Unexpected character 'x' ..." or "Unexpected end of text ..." at the current position.
    [[noreturn]] void FailUnexpected(std::string_view expected);

private:
    static bool IsWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static Token Classify(unsigned char c);

    void SkipWhitespace() {
        while (p_ < end_ && IsWhitespace(*p_)) {
            ++p_;
        }
    }
    void Consume(char c, std::string_view expected) {
        SkipWhitespace();
        if (p_ == end_ || *p_ != c) {
            FailUnexpected(expected);
        }
        ++p_;
    }
    void Enter() {
        if (++depth_ > kMaxDepth) {
            FailAt("The JSON nesting is deeper than " + std::to_string(kMaxDepth) + " levels", Offset() - 1);
        }
    }
    // After a member or element: true on ',', false on the closing character.
    bool AfterMember(char close, std::string_view expected) {
        SkipWhitespace();
        if (p_ < end_) {
            if (*p_ == ',') {
                ++p_;
                return true;
            }
            if (*p_ == close) {
                ++p_;
                --depth_;
                return false;
            }
        }
        FailUnexpected(expected);
    }
    // Reads '"key"' and ':'; with a null key the key is checked but not decoded.
    void ReadKey(std::string_view* key);
    // At the opening quote: the decoded value, in place when it needs no decoding, else in buffer.
    std::string_view ScanString(std::string& buffer);
    void DecodeStringTail(const char* from, std::string& buffer);
    void SkipString();
    void SkipContainerBody(bool object);
    void CompactContainerBody(bool object, std::string& out);

    const char* begin_;
    const char* p_;
    const char* end_;
    int depth_ = 0;
    size_t keyOffset_ = 0;
    std::string keyBuffer_;
    std::string valueBuffer_;
};

}  // namespace Korvane::CxShared::Serialization
