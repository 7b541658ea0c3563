// Errors of the JSON mapping.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::CxShared::Serialization {

// Malformed JSON text, or a value that does not convert to its member's type. The message names the
// reason, the path of the member being read (for example "decks[0][2]") and the position of the
// offending text: line and column (1-based, in bytes) and the byte offset from the start.
class SerializationError : public std::runtime_error {
public:
    SerializationError(std::string reason, size_t offset, size_t line, size_t column);
    explicit SerializationError(std::string reason);

    const char* what() const noexcept override { return message_.c_str(); }

    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }
    bool HasPosition() const { return hasPosition_; }
    size_t Offset() const { return offset_; }
    size_t Line() const { return line_; }
    size_t Column() const { return column_; }

    // Called while the error travels out of nested members, innermost first.
    void PrependPathKey(std::string_view key);
    void PrependPathIndex(size_t index);

private:
    void Compose();

    std::string reason_;
    std::string path_;
    std::string message_;
    size_t offset_ = 0;
    size_t line_ = 0;
    size_t column_ = 0;
    bool hasPosition_ = false;
};

// An operation the facade offers for compatibility but does not implement (the XML forms).
class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

}  // namespace Korvane::CxShared::Serialization
