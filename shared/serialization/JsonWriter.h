// Appends JSON to one string: compact (no whitespace between tokens) or indented by two spaces per
// level with one member or element per line.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/serialization/JsonString.h"

namespace Korvane::CxShared::Serialization {

class JsonWriter {
public:
    JsonWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    void Key(std::string_view key) {
        if (needComma_) {
            out_ += ',';
        }
        if (pretty_) {
            NewLine();
        }
        Detail::AppendQuoted(out_, key);
        out_ += pretty_ ? ": " : ":";
        afterKey_ = true;
        needComma_ = false;
    }

    void Null() { Scalar("null"); }
    void Bool(bool value) { Scalar(value ? "true" : "false"); }
    void Int(std::int64_t value) { Number(value); }
    void UInt(std::uint64_t value) { Number(value); }
    // Shortest round-trip text in the value's own width; NaN and the infinities as the strings
    // "NaN", "Infinity" and "-Infinity".
    void Float(float value);
    void Double(double value);
    void String(std::string_view value) {
        Prefix();
        Detail::AppendQuoted(out_, value);
        needComma_ = true;
    }
    // A value that is already JSON text (compact), written as it is.
    void Raw(std::string_view json) { Scalar(json); }

private:
    void Prefix() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (needComma_) {
            out_ += ',';
        }
        if (pretty_ && depth_ > 0) {
            NewLine();
        }
    }
    void Scalar(std::string_view text) {
        Prefix();
        out_ += text;
        needComma_ = true;
    }
    template <class I>
    void Number(I value) {
        Prefix();
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, static_cast<size_t>(result.ptr - buffer));
        needComma_ = true;
    }
    void Open(char c) {
        Prefix();
        out_ += c;
        ++depth_;
        needComma_ = false;
    }
    void Close(char c) {
        --depth_;
        if (pretty_ && needComma_) {
            NewLine();  // only a container with members gets its closing character on a new line
        }
        out_ += c;
        needComma_ = true;
    }
    void NewLine() {
        out_ += '\n';
        out_.append(static_cast<size_t>(depth_) * 2, ' ');
    }

    std::string& out_;
    bool pretty_;
    bool needComma_ = false;
    bool afterKey_ = false;
    int depth_ = 0;
};

}  // namespace Korvane::CxShared::Serialization
