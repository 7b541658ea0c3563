/*
 * Turns the state of battle records into readable text and finds where two such texts disagree. A
 * record's members arrive through the describer calls; Open and Close keep a stack of path parts,
 * so each Close must match an earlier Open. One describer writes a line per value, and the other
 * gathers only the members skipped on purpose.
 */
#include "shared/battle/StateMembers.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace Korvane::CxShared {

namespace {

// Gives the shortest decimal that reads back to the same value, followed by its bits padded to
// hexDigits: 1.0f becomes "1 (0x3f800000)". The bits also separate NaNs that print alike. to_chars
// writes no terminating null, so the string is built from the range up to end.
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

std::vector<std::string> CompareStateDumps(const std::string& first, const std::string& second) {
    // Paths repeat (a list's entries share their parent's path only up to the index), so pair the
    // n-th occurrence of a path in one dump with the n-th in the other.
    using Key = std::pair<std::string, int>;
    // Splits each line at its first " = " and skips lines without one. The second element of the
    // key counts earlier lines with the same path, so a repeated path gives 0, then 1, and no
    // value overwrites another.
    auto read = [](const std::string& text, std::vector<Key>& order) {
        std::map<Key, std::string> values;
        std::map<std::string, int> seen;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find(" = ");
            if (at == std::string::npos)
                continue;
            Key key{line.substr(0, at), seen[line.substr(0, at)]++};
            order.push_back(key);
            values[key] = line.substr(at + 3);
        }
        return values;
    };
    std::vector<Key> order, secondOrder;
    const auto a = read(first, order);
    const auto b = read(second, secondOrder);
    // Paths found only in the second dump are appended, so they are reported after all of the
    // first dump's.
    for (const Key& key : secondOrder) {
        if (!a.contains(key))
            order.push_back(key);
    }
    std::vector<std::string> differences;
    for (const Key& key : order) {
        const auto x = a.find(key);
        const auto y = b.find(key);
        const std::string left = x == a.end() ? "(none)" : x->second;
        const std::string right = y == b.end() ? "(none)" : y->second;
        if (left != right)
            differences.push_back(key.first + ": " + left + " | " + right);
    }
    return differences;
}

void LeftOutMembers::Skip(std::string_view name, std::string_view why) {
    std::string path;
    for (const std::string& part : path_)
        path += part + ".";
    found_.insert(path + std::string(name) + ": " + std::string(why));
}

// The index is dropped, so the same member skipped in many entries of a list yields one identical
// string, which the set keeps once.
void LeftOutMembers::Open(std::string_view name, std::size_t) {
    path_.emplace_back(name);
}

void LeftOutMembers::Close() {
    path_.pop_back();
}

}  // namespace Korvane::CxShared
