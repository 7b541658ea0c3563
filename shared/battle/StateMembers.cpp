#include "shared/battle/StateMembers.h"

#include <charconv>
#include <cstdio>

namespace Korvane::CxShared {

namespace {

template <class T, class Bits>
std::string Exact(T value, Bits bits, int hexDigits) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    char hex[24];
    std::snprintf(hex, sizeof hex, " (0x%0*llx)", hexDigits, static_cast<unsigned long long>(bits));
    return std::string(digits, end) + hex;
}

}  // namespace

std::string DescribeValue(float value) {
    return Exact(value, std::bit_cast<std::uint32_t>(value), 8);
}

std::string DescribeValue(double value) {
    return Exact(value, std::bit_cast<std::uint64_t>(value), 16);
}

std::string DescribeValue(bool value) {
    return value ? "true" : "false";
}

std::string DescribeValue(std::int64_t value) {
    return std::to_string(value);
}

std::string DescribeValue(std::uint64_t value) {
    return std::to_string(value);
}

std::string StateDump::Path(std::string_view name) const {
    std::string path;
    for (const std::string& part : path_)
        path += part + ".";
    return path += name;
}

void StateDump::Value(std::string_view name, const std::string& text) {
    text_ += Path(name) + " = " + text + "\n";
}

void StateDump::Open(std::string_view name, std::size_t index) {
    path_.push_back(std::string(name) + "[" + std::to_string(index) + "]");
}

void StateDump::Close() {
    path_.pop_back();
}

void LeftOutMembers::Skip(std::string_view name, std::string_view why) {
    std::string path;
    for (const std::string& part : path_)
        path += part + ".";
    found_.insert(path + std::string(name) + ": " + std::string(why));
}

void LeftOutMembers::Open(std::string_view name, std::size_t) {
    path_.emplace_back(name);
}

void LeftOutMembers::Close() {
    path_.pop_back();
}

}  // namespace Korvane::CxShared
