#pragma once
// Each battle record declares its members once, in
//     template <class V> void Members(V& v) const {
//         Base::Members(v);                  // a kind's members follow its base's
//         v("name", value);                  // a member of the state
//         v.Count("list", list.size());      // a list's length, then its entries
//         v.Record("list", i, entry);        // a nested record (its AppendState / DescribeState)
//         v.Skip("name", "why");             // a member left out on purpose
//     }
// and everything else follows from that one list: the state hash (HashVisitor), a readable dump
// for disputes (DescribeVisitor into a StateDump) and the members left out (into LeftOutMembers).

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared/battle/StateHasher.h"

namespace Korvane::CxShared {

// The slow, readable side of a record: named values as text.
class StateDescriber {
public:
    virtual ~StateDescriber() = default;
    virtual void Value(std::string_view name, const std::string& text) = 0;
    virtual void Skip(std::string_view name, std::string_view why) = 0;
    virtual void Open(std::string_view name, std::size_t index) = 0;
    virtual void Close() = 0;
};

// A value's text: floats and doubles exactly (shortest round-trip digits and the bit pattern).
std::string DescribeValue(float value);
std::string DescribeValue(double value);
std::string DescribeValue(bool value);
std::string DescribeValue(std::int64_t value);
std::string DescribeValue(std::uint64_t value);

struct HashVisitor {
    StateHasher& h;
    template <class T>
    void operator()(std::string_view, T value) {
        h.Add(value);
    }
    void Count(std::string_view, std::size_t size) { h.Add(size); }
    template <class R>
    void Record(std::string_view, std::size_t, const R& record) {
        record.AppendState(h);
    }
    void Skip(std::string_view, std::string_view) {}
};

struct DescribeVisitor {
    StateDescriber& d;
    template <class T>
    void operator()(std::string_view name, T value) {
        if constexpr (std::is_enum_v<T>) {
            d.Value(name, DescribeValue(static_cast<std::int64_t>(value)));
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                             std::is_same_v<T, bool>) {
            d.Value(name, DescribeValue(value));
        } else if constexpr (std::is_signed_v<T>) {
            d.Value(name, DescribeValue(static_cast<std::int64_t>(value)));
        } else {
            d.Value(name, DescribeValue(static_cast<std::uint64_t>(value)));
        }
    }
    void Count(std::string_view name, std::size_t size) {
        d.Value(std::string(name) + ".size", DescribeValue(static_cast<std::uint64_t>(size)));
    }
    template <class R>
    void Record(std::string_view name, std::size_t index, const R& record) {
        d.Open(name, index);
        record.DescribeState(d);
        d.Close();
    }
    void Skip(std::string_view name, std::string_view why) { d.Skip(name, why); }
};

// A plain record (no virtual AppendState) nested through its Members.
template <class R>
struct ByMembers {
    const R& record;
    void AppendState(StateHasher& h) const {
        HashVisitor v{h};
        record.Members(v);
    }
    void DescribeState(StateDescriber& d) const {
        DescribeVisitor v{d};
        record.Members(v);
    }
};

// "path.name = value" lines, one per member, records nested by path ("ships[0].items[3].health").
class StateDump final : public StateDescriber {
public:
    void Value(std::string_view name, const std::string& text) override;
    void Skip(std::string_view, std::string_view) override {}
    void Open(std::string_view name, std::size_t index) override;
    void Close() override;
    const std::string& Text() const { return text_; }

private:
    std::string Path(std::string_view name) const;
    std::vector<std::string> path_;
    std::string text_;
};

// Where two dumps of one battle differ: "path: first's value | second's value" for each path whose
// values differ, in the first dump's order ("(none)" for a path only one of them has).
std::vector<std::string> CompareStateDumps(const std::string& first, const std::string& second);

// The members left out of the hash and the dump, once each as "Record.name: why" (records by the
// path without indexes), in sorted order.
class LeftOutMembers final : public StateDescriber {
public:
    void Value(std::string_view, const std::string&) override {}
    void Skip(std::string_view name, std::string_view why) override;
    void Open(std::string_view name, std::size_t index) override;
    void Close() override;
    std::vector<std::string> List() const { return {found_.begin(), found_.end()}; }

private:
    std::vector<std::string> path_;
    std::set<std::string> found_;
};

}  // namespace Korvane::CxShared

// Defines a record kind's AppendState and DescribeState overrides from its Members.
#define CX_STATE_RECORD_OVERRIDES                                                 \
    void AppendState(::Korvane::CxShared::StateHasher& hasher) const override {   \
        ::Korvane::CxShared::HashVisitor visitor{hasher};                         \
        Members(visitor);                                                         \
    }                                                                             \
    void DescribeState(::Korvane::CxShared::StateDescriber& out) const override { \
        ::Korvane::CxShared::DescribeVisitor visitor{out};                        \
        Members(visitor);                                                         \
    }
