// Reads arbitrary bytes into a record with nested lists, arrays, dictionaries, optionals, enums and raw
// values, by FromJson and by populate. Malformed input must end in a SerializationError and nothing
// else; whatever was read, or half-populated before a failure, must write JSON that reads back to the
// same record, and its indented JSON must be the same JSON laid out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "shared/serialization/RecordEquality.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::FuzzJsonRecord {

using Serialization::RecordsEqual;
using Serialization::SerializationError;
using Serialization::Serializer;

enum class Kind : std::uint8_t { None = 0, L = 1, l = 2, Heavy = 200 };
CX_ENUM(Kind, None, L, l, Heavy)

enum class Level : int { Negative = -1, Free = 0, Gold = 1 };
CX_ENUM(Level, Negative, Free, Gold)

struct Leaf {
    std::int32_t count = 0;
    std::int64_t big = 0;
    std::uint16_t small = 0;
    std::int8_t tiny = 0;
    std::uint64_t huge = 0;
    float ratio = 0;
    double stamp = 0;
    std::string name;
    Kind kind = Kind::None;
    Level level = Level::Free;
    bool flag = false;
    bool IsHeavy() const { return kind == Kind::Heavy; }
    CX_RECORD(Leaf, count, big, small, tiny, huge, ratio, stamp, name, kind, level, flag, CX_GETTER(IsHeavy))
};

struct Branch : Leaf {
    std::vector<Leaf> children;
    std::optional<Leaf> spare;
    CX_RECORD_DERIVED(Branch, Leaf, children, spare)
};

struct Root {
    std::vector<Branch> branches;
    Array<std::vector<Kind>> decks;
    Dictionary<std::string, Leaf> byName;
    Dictionary<Kind, std::int32_t> byKind;
    Dictionary<Level, Array<Leaf>> byLevel;
    Dictionary<std::int64_t, std::vector<double>> byNumber;
    std::optional<Branch> maybe;
    std::optional<std::vector<std::optional<Leaf>>> maybeList;
    std::optional<Dictionary<std::string, std::optional<std::string>>> maybeMap;
    DateTime when;
    std::optional<DateTime> maybeWhen;
    Guid id;
    JsonText raw;
    std::optional<std::string> note;
    std::vector<bool> bits;
    std::vector<float> floats;
    CX_RECORD(Root, branches, decks, byName, byKind, byLevel, byNumber, maybe, maybeList, maybeMap, when,
              maybeWhen, id, raw, note, bits, floats)
};

[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.c_str(), b.c_str());
    std::abort();
}

// Whether the indented text is the compact text with spaces and line breaks between its tokens
// (strings compared whole, escapes included). This is the target's own check, not code under test:
// it is left out of the coverage (its comparisons would steer the fuzzer and, traced per character,
// took a sixth of the time), and string bodies are found with memchr.
CX_FUZZ_CHECK bool IsLaidOut(std::string_view pretty, std::string_view compact) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pretty.size()) {
        const char c = pretty[i];
        if (c == ' ' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '"') {
            if (j == compact.size() || compact[j] != c)
                return false;
            ++i;
            ++j;
            continue;
        }
        // A string runs to the first quote not escaped by an odd number of backslashes.
        std::size_t end = i + 1;
        for (;;) {
            const void* quote = std::memchr(pretty.data() + end, '"', pretty.size() - end);
            if (quote == nullptr)
                return false;
            end = static_cast<std::size_t>(static_cast<const char*>(quote) - pretty.data());
            std::size_t escapes = 0;
            while (pretty[end - 1 - escapes] == '\\')
                ++escapes;
            ++end;
            if (escapes % 2 == 0)
                break;
        }
        if (compact.size() - j < end - i || std::memcmp(compact.data() + j, pretty.data() + i, end - i) != 0)
            return false;
        j += end - i;
        i = end;
    }
    return j == compact.size();
}

// Writing must produce JSON that this mapping reads back to the same record. The indented form must
// be the compact one laid out, token for token: then it reads back alike too (the reader skips
// whitespace between tokens, which the hostile input itself exercises), without a second read.
void CheckRoundTrip(const Root& root) {
    const std::string json = Serializer::ToJson(root);
    try {
        if (!RecordsEqual(Serializer::FromJson<Root>(json), root))
            Fail("written JSON reads back differently", json, "");
    } catch (const SerializationError& error) {
        Fail(error.what(), json, "");
    }
    const std::string pretty = Serializer::ToJson(root, true);
    if (!IsLaidOut(pretty, json))
        Fail("indented JSON is not the compact JSON laid out", json, pretty);
}

}  // namespace Korvane::CxShared::FuzzJsonRecord

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::CxShared::FuzzJsonRecord;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CheckRoundTrip(Serializer::FromJson<Root>(text));
    } catch (const SerializationError&) {
    }
    // Populate onto a record that already holds values: the members set before a failure stay set and
    // must still write valid JSON. A populate that changed nothing (most hostile input fails at its
    // first byte) has nothing new to check.
    static const Root initial = [] {
        Root root;
        root.branches.emplace_back();
        root.byName["kept"].count = 1;
        root.maybe.emplace().children.emplace_back();
        root.note = "before";
        return root;
    }();
    static const bool initialChecked = (CheckRoundTrip(initial), true);
    (void)initialChecked;
    Root target = initial;
    try {
        Serializer::OverwtriteObject(text, target);
    } catch (const SerializationError&) {
    }
    if (!RecordsEqual(target, initial))
        CheckRoundTrip(target);
    return 0;
}
