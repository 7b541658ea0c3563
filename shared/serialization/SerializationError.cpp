/*
 * Composes an error message from a reason, an optional path into the JSON value and an optional
 * text position. Each path part goes in front of those already present, so callers must add them
 * from the innermost key or index outward. Every change of the path rebuilds the message.
 */
#include "shared/serialization/SerializationError.h"

namespace Korvane::CxShared::Serialization {
namespace {

// An empty key is not plain, so it shows up in the path as [''] instead of vanishing.
bool IsPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The base class is initialized first and copies reason, so moving from it afterwards is fine.
SerializationError::SerializationError(std::string reason, size_t offset, size_t line, size_t column)
    : std::runtime_error(reason),
      reason_(std::move(reason)),
      offset_(offset),
      line_(line),
      column_(column),
      hasPosition_(true) {
    Compose();
}

SerializationError::SerializationError(std::string reason)
    : std::runtime_error(reason), reason_(std::move(reason)) {
    Compose();
}

void SerializationError::PrependPathKey(std::string_view key) {
    std::string part;
    if (IsPlainKey(key)) {
        part.assign(key);
    } else {
        part = "['";
        part.append(key);
        part += "']";
    }
    // A dot separates only names: "items" before "[3]" gives "items[3]", before "name" it gives
    // "items.name".
    if (!path_.empty() && path_[0] != '[') {
        part += '.';
    }
    path_.insert(0, part);
    Compose();
}

void SerializationError::PrependPathIndex(size_t index) {
    std::string part = "[" + std::to_string(index) + "]";
    if (!path_.empty() && path_[0] != '[') {
        part += '.';
    }
    path_.insert(0, part);
    Compose();
}

// Starts over from reason_, so repeated calls never pile up locations.
void SerializationError::Compose() {
    message_ = reason_;
    if (!path_.empty() || hasPosition_) {
        message_ += " (";
        if (!path_.empty()) {
            message_ += "path '" + path_ + "'";
            if (hasPosition_) {
                message_ += ", ";
            }
        }
        if (hasPosition_) {
            message_ += "line " + std::to_string(line_) + ", column " + std::to_string(column_) + ", byte offset " +
                        std::to_string(offset_);
        }
        message_ += ")";
    }
}

}  // namespace Korvane::CxShared::Serialization
