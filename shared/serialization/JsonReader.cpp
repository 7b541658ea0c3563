/*
 * Parses JSON by moving one cursor, p_, from begin_ towards end_; each successful read leaves it
 * just after what was consumed. Callers can take typed values, discard a value with SkipValue or
 * copy it with ReadCompact, and the latter two recurse through container bodies while using the
 * same number, literal and separator checks as the typed reads. Strings come back as views either
 * into the input or into one of two member buffers, one for keys and one for values. Depth rises
 * when a container is begun and falls when its closing character is consumed, so a container must
 * be read to its end. Errors are thrown with offset, line and column, and the cursor is not
 * restored.
 */
#include "shared/serialization/JsonReader.h"

#include <cstdint>
#include <cstring>

#include "base/Utf8.h"
#include "shared/serialization/JsonString.h"
#include "shared/text/HexDigit.h"

namespace Korvane::CxShared::Serialization {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// How a character appears in a message: printable ASCII as itself, anything else as a byte value.
std::string Describe(unsigned char c) {
    if (c >= 0x20 && c < 0x7F) {
        return std::string("'") + static_cast<char>(c) + "'";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Two hex digits, high half first: a line feed comes out as byte 0x0A. The unsigned parameter
    // keeps both indexes within 0 to 15.
    return std::string("byte 0x") + kHex[c >> 4] + kHex[c & 0xF];
}

}  // namespace

// Keeps pointers into the text without copying it, so the text must outlive the reader and the
// views it returns. begin_ stays before a byte order mark, so reported offsets include its three
// bytes.
JsonReader::JsonReader(std::string_view text)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) {
        p_ += 3;
    }
}

// Decides by the first character alone. Text such as "tru" is still classed as True, and the
// matching read method then rejects it. A leading '+' or '.' is Invalid, since neither can start a
// JSON number.
JsonReader::Token JsonReader::Classify(unsigned char c) {
    switch (c) {
        case '{':
            return Token::Object;
        case '[':
            return Token::Array;
        case '"':
            return Token::String;
        case 't':
            return Token::True;
        case 'f':
            return Token::False;
        case 'n':
            return Token::Null;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return Token::Number;
        default:
            return Token::Invalid;
    }
}

// Line and column are worked out here, when an error occurs, so the normal reading path does not
// track them. Both start at 1, and the column counts bytes, not characters.
void JsonReader::FailAt(std::string reason, size_t offset) const {
    // memchr from line break to line break: an error deep in a long text costs a few calls, not a
    // comparison per byte.
    size_t line = 1;
    size_t lineStart = 0;
    while (lineStart < offset) {
        const void* found = std::memchr(begin_ + lineStart, '\n', offset - lineStart);
        if (found == nullptr) {
            break;
        }
        ++line;
        lineStart = static_cast<size_t>(static_cast<const char*>(found) - begin_) + 1;
    }
    throw SerializationError(std::move(reason), offset, line, offset - lineStart + 1);
}

void JsonReader::FailUnexpected(std::string_view expected) {
    // Moves the cursor to the offending character, so that the offset Fail reports and the
    // character named in the message agree.
    SkipWhitespace();
    if (p_ == end_) {
        Fail("Unexpected end of text, expected " + std::string(expected));
    }
    Fail("Unexpected character " + Describe(static_cast<unsigned char>(*p_)) + ", expected " +
         std::string(expected));
}

void JsonReader::ReadNull() {
    SkipWhitespace();
    // The length test comes first to keep memcmp inside the text. The cursor moves only on a full
    // match, and what follows the word is not examined: in "nullx" the x is left for the next
    // call.
    if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
        p_ += 4;
        return;
    }
    FailUnexpected("null");
}

bool JsonReader::ReadBool() {
    SkipWhitespace();
    if (end_ - p_ >= 4 && std::memcmp(p_, "true", 4) == 0) {
        p_ += 4;
        return true;
    }
    if (end_ - p_ >= 5 && std::memcmp(p_, "false", 5) == 0) {
        p_ += 5;
        return false;
    }
    FailUnexpected("true or false");
}

// Checks the grammar and returns the token's text without converting it, so range and precision
// are left to the caller. "-12.5e3" gives that whole text with integral false; "1e2" is also not
// integral, although its value is a whole number.
JsonReader::Number JsonReader::ReadNumber() {
    SkipWhitespace();
    const char* start = p_;
    const char* s = p_;
    auto fail = [&](const char* what) {
        // Puts the cursor where scanning stopped, so the error points into the number and not at
        // its start.
        p_ = s;
        FailUnexpected(what);
    };
    if (s < end_ && *s == '-') {
        ++s;
    }
    // A leading zero ends the integer part. "012" yields the token "0" and leaves the cursor on
    // '1', which a following separator or end check rejects.
    if (s < end_ && *s == '0') {
        ++s;
    } else if (s < end_ && IsDigit(*s)) {
        while (s < end_ && IsDigit(*s)) {
            ++s;
        }
    } else {
        fail("a digit in a number");
    }
    bool integral = true;
    if (s < end_ && *s == '.') {
        ++s;
        if (s == end_ || !IsDigit(*s)) {
            fail("a digit after the decimal point");
        }
        while (s < end_ && IsDigit(*s)) {
            ++s;
        }
        integral = false;
    }
    if (s < end_ && (*s == 'e' || *s == 'E')) {
        ++s;
        if (s < end_ && (*s == '+' || *s == '-')) {
            ++s;
        }
        if (s == end_ || !IsDigit(*s)) {
            fail("a digit in the exponent");
        }
        while (s < end_ && IsDigit(*s)) {
            ++s;
        }
        integral = false;
    }
    p_ = s;
    return {std::string_view(start, static_cast<size_t>(s - start)), integral,
            static_cast<size_t>(start - begin_)};
}

// Expects the cursor on the opening quote. When the fast path succeeds the view points into the
// input and buffer is untouched; otherwise the view refers to buffer and lasts until that buffer
// is reused.
std::string_view JsonReader::ScanString(std::string& buffer) {
    // Fast path: no escapes and only ASCII, the value is the text itself.
    const char* start = p_ + 1;
    const char* s = start;
    while (s < end_) {
        const char c = *s;
        if (c == '"') {
            p_ = s + 1;
            return std::string_view(start, static_cast<size_t>(s - start));
        }
        if (c == '\\' || static_cast<unsigned char>(c) >= 0x80) {
            break;
        }
        ++s;
    }
    // Keeps the plain prefix already scanned and decodes from the first special byte on: for ab\n
    // the buffer starts as "ab" and the tail begins at the backslash. p_ must still be on the
    // opening quote, because DecodeStringTail takes the string's start offset from it.
    buffer.assign(start, static_cast<size_t>(s - start));
    DecodeStringTail(s, buffer);
    return buffer;
}

void JsonReader::DecodeStringTail(const char* s, std::string& buffer) {
    const size_t stringStart = Offset();
    while (true) {
        const char* run = s;
        // Copies plain ASCII in whole runs. The loop stops at a quote, a backslash, a non-ASCII
        // byte or the end, and each is handled below.
        while (s < end_ && *s != '"' && *s != '\\' && static_cast<unsigned char>(*s) < 0x80) {
            ++s;
        }
        buffer.append(run, static_cast<size_t>(s - run));
        if (s == end_) {
            FailAt("Unterminated string", stringStart);
        }
        const char c = *s;
        if (c == '"') {
            p_ = s + 1;
            return;
        }
        if (c != '\\') {
            const size_t length =
                CxBase::Utf8::SequenceLength(std::string_view(s, static_cast<size_t>(end_ - s)), 0);
            if (length == 0) {
                // A length of zero means no valid sequence starts here. Advancing by a single byte
                // lets decoding resume at the next one, so a valid character after a bad byte is
                // kept.
                buffer += CxBase::Utf8::kReplacement;
                ++s;
            } else {
                buffer.append(s, length);
                s += length;
            }
            continue;
        }
        // An escape sequence.
        if (end_ - s < 2) {
            FailAt("Unterminated string", stringStart);
        }
        const char e = s[1];
        switch (e) {
            case '"':
                buffer += '"';
                break;
            case '\\':
                buffer += '\\';
                break;
            case '/':
                buffer += '/';
                break;
            case 'b':
                buffer += '\b';
                break;
            case 'f':
                buffer += '\f';
                break;
            case 'n':
                buffer += '\n';
                break;
            case 'r':
                buffer += '\r';
                break;
            case 't':
                buffer += '\t';
                break;
            case 'u':
                // Appends nothing yet: the four hex digits are decoded after the switch.
                break;
            default:
                FailAt("Invalid escape sequence \\" +
                           (static_cast<unsigned char>(e) >= 0x20 && static_cast<unsigned char>(e) < 0x7F
                                ? std::string(1, e)
                                : Describe(static_cast<unsigned char>(e))),
                       static_cast<size_t>(s - begin_));
        }
        if (e != 'u') {
            s += 2;
            continue;
        }
        auto readUnit = [&](const char* at) -> int {
            if (end_ - at < 6) {
                return -1;
            }
            int unit = 0;
            for (int i = 2; i < 6; ++i) {
                const int digit = HexDigitValue(at[i]);
                if (digit < 0) {
                    return -1;
                }
                unit = unit << 4 | digit;
            }
            return unit;
        };
        const int unit = readUnit(s);
        if (unit < 0) {
            FailAt("Invalid \\u escape sequence", static_cast<size_t>(s - begin_));
        }
        s += 6;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate joins the low surrogate that follows; alone it is replaced.
            if (end_ - s >= 6 && s[0] == '\\' && s[1] == 'u') {
                const int low = readUnit(s);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    CxBase::Utf8::Append(buffer, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                                     (static_cast<char32_t>(low) - 0xDC00));
                    s += 6;
                    continue;
                }
            }
            buffer += CxBase::Utf8::kReplacement;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            buffer += CxBase::Utf8::kReplacement;
        } else {
            CxBase::Utf8::Append(buffer, static_cast<char32_t>(unit));
        }
    }
}

void JsonReader::ReadString(std::string& out) {
    SkipWhitespace();
    if (p_ == end_ || *p_ != '"') {
        FailUnexpected("a string");
    }
    // Decoded aside first, so that a string that fails half way leaves out unchanged.
    out.assign(ScanString(valueBuffer_));
}

std::string_view JsonReader::ReadStringView() {
    SkipWhitespace();
    if (p_ == end_ || *p_ != '"') {
        FailUnexpected("a string");
    }
    return ScanString(valueBuffer_);
}

void JsonReader::ReadKey(std::string_view* key) {
    SkipWhitespace();
    if (p_ == end_ || *p_ != '"') {
        FailUnexpected("a property name in double quotes");
    }
    // Recorded before scanning moves the cursor past the key. A nested object's keys overwrite it,
    // so KeyOffset must be read before the member's value is.
    keyOffset_ = Offset();
    if (key != nullptr) {
        *key = ScanString(keyBuffer_);
    } else {
        SkipString();
    }
    Consume(':', "':' after a property name");
}

// Expects the cursor on the opening quote. Accepts the same escapes as DecodeStringTail, and the
// two lists must stay in step, or a string could be skipped but not read. Bytes of multi-byte
// characters are all 0x80 or above, so none can be mistaken for a quote or backslash.
void JsonReader::SkipString() {
    const size_t stringStart = Offset();
    const char* s = p_ + 1;
    while (true) {
        while (s < end_ && *s != '"' && *s != '\\') {
            ++s;
        }
        if (s == end_) {
            FailAt("Unterminated string", stringStart);
        }
        if (*s == '"') {
            p_ = s + 1;
            return;
        }
        if (end_ - s < 2) {
            FailAt("Unterminated string", stringStart);
        }
        const char e = s[1];
        if (e == 'u') {
            if (end_ - s < 6 || HexDigitValue(s[2]) < 0 || HexDigitValue(s[3]) < 0 ||
                HexDigitValue(s[4]) < 0 || HexDigitValue(s[5]) < 0) {
                FailAt("Invalid \\u escape sequence", static_cast<size_t>(s - begin_));
            }
            s += 6;
        } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' ||
                   e == 't') {
            s += 2;
        } else {
            FailAt("Invalid escape sequence", static_cast<size_t>(s - begin_));
        }
    }
}

// Peek also skips whitespace, which puts the cursor on the quote that SkipString needs. Recursion
// through SkipContainerBody is bounded by the depth limit checked in BeginObject and BeginArray.
void JsonReader::SkipValue() {
    switch (Peek()) {
        case Token::Object:
            BeginObject();
            SkipContainerBody(true);
            return;
        case Token::Array:
            BeginArray();
            SkipContainerBody(false);
            return;
        case Token::String:
            SkipString();
            return;
        case Token::Number:
            ReadNumber();
            return;
        case Token::True:
        case Token::False:
            ReadBool();
            return;
        case Token::Null:
            ReadNull();
            return;
        default:
            FailUnexpected("a value");
    }
}

void JsonReader::SkipContainerBody(bool object) {
    if (object) {
        SkipWhitespace();
        // The empty object is tested here and not through FirstKey, which would decode the first
        // key. After a comma ReadKey insists on a quote, so {"a":1,} fails.
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return;
        }
        do {
            ReadKey(nullptr);
            SkipValue();
        } while (AfterMember('}', "',' or '}' after an object member"));
    } else {
        if (!FirstElement()) {
            return;
        }
        do {
            SkipValue();
        } while (NextElement());
    }
}

// Appends to out without clearing it, so a failure part way leaves the text written so far. { "a"
// : [1, 2.0] } becomes {"a":[1,2.0]}.
void JsonReader::ReadCompact(std::string& out) {
    switch (Peek()) {
        case Token::Object:
            BeginObject();
            out += '{';
            CompactContainerBody(true, out);
            out += '}';
            return;
        case Token::Array:
            BeginArray();
            out += '[';
            CompactContainerBody(false, out);
            out += ']';
            return;
        case Token::String:
            Detail::AppendQuoted(out, ReadStringView());
            return;
        case Token::Number:
            out += ReadNumber().text;
            return;
        case Token::True:
        case Token::False:
            out += ReadBool() ? "true" : "false";
            return;
        case Token::Null:
            ReadNull();
            out += "null";
            return;
        default:
            FailUnexpected("a value");
    }
}

void JsonReader::CompactContainerBody(bool object, std::string& out) {
    bool first = true;
    if (object) {
        std::string_view key;
        // The call that returns false has already consumed the closing brace and lowered the
        // depth; ReadCompact then writes the brace to out.
        for (bool more = FirstKey(key); more; more = NextKey(key)) {
            if (!first) {
                out += ',';
            }
            first = false;
            // The key has to be written before the value is read, because a nested object reuses
            // the key buffer this view may point into.
            Detail::AppendQuoted(out, key);
            out += ':';
            ReadCompact(out);
        }
    } else {
        for (bool more = FirstElement(); more; more = NextElement()) {
            if (!first) {
                out += ',';
            }
            first = false;
            ReadCompact(out);
        }
    }
}

// Call after the top-level value: the read methods stop at its end, so for "1 2" it is this check
// that rejects the 2.
void JsonReader::ExpectEnd() {
    SkipWhitespace();
    if (p_ != end_) {
        Fail("Additional text after the end of the JSON value: " + Describe(static_cast<unsigned char>(*p_)));
    }
}

}  // namespace Korvane::CxShared::Serialization
