/*
 * Pins down the behaviour of Dictionary, above all its enumeration order: entries are walked by
 * slot, a removed entry frees its slot, and the next new key takes the slot freed last before the
 * table is extended. Small cases spell this out for adding, overwriting, clearing, copying, moving
 * and removing during a walk. A randomized run then applies the same operations to a Dictionary
 * and to the simple SlotModel and compares results, contents and order.
 */
#include "shared/Dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::CxShared {
namespace {

// Lists the pairs in iteration order, so comparing two results checks the order as well as the
// contents.
template <class K, class V, class H>
std::vector<std::pair<K, V>> Entries(const Dictionary<K, V, H>& d) {
    std::vector<std::pair<K, V>> out;
    for (const auto& [key, value] : d)
        out.emplace_back(key, value);
    return out;
}

using Order = std::vector<std::pair<std::string, int>>;

// Sends every key to one bucket, so every lookup walks a chain.
struct CollidingHash {
    std::size_t operator()(int) const { return 7; }
};

// Freed slots are reused last in, first out: X lands where D was and Y where B was, and only Z,
// with no free slot left, goes to the end.
TEST(DictionaryTest, AddTakesTheMostRecentlyFreedSlotFirst) {
    Dictionary<std::string, int> d;
    for (const char* key : {"A", "B", "C", "D", "E"})
        d.Add(key, key[0] - 'A');
    EXPECT_TRUE(d.Remove("B"));  // slot 1
    EXPECT_TRUE(d.Remove("D"));  // slot 3
    // A failed removal must not free the slot again; with slot 3 listed twice, Y would land there
    // instead of in slot 1.
    EXPECT_FALSE(d.Remove("D"));
    EXPECT_EQ(d.size(), 3u);
    d.Add("X", 10);  // slot 3
    d.Add("Y", 11);  // slot 1
    d.Add("Z", 12);  // appended
    EXPECT_EQ(Entries(d), (Order{{"A", 0}, {"Y", 11}, {"C", 2}, {"X", 10}, {"E", 4}, {"Z", 12}}));
}

TEST(DictionaryTest, OverwritingKeepsTheSlot) {
    Dictionary<std::string, int> d;
    d["a"] = 1;
    d["b"] = 2;
    d["a"] = 3;
    // A refused TryAdd leaves the old value 2 in place.
    EXPECT_FALSE(d.TryAdd("b", 9));
    EXPECT_EQ(Entries(d), (Order{{"a", 3}, {"b", 2}}));
}

TEST(DictionaryTest, ClearStartsOverAtTheFirstSlot) {
    Dictionary<std::string, int> d;
    for (const char* key : {"A", "B", "C"})
        d.Add(key, 0);
    // Puts a slot on the free list, so that Clear has one to forget.
    d.Remove("A");
    d.Clear();
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.ContainsKey("B"));
    EXPECT_EQ(d.begin(), d.end());
    d.Add("P", 1);
    d.Add("Q", 2);
    // Frees slot 0 after the restart; R takes it and is therefore listed before Q.
    d.Remove("P");
    d.Add("R", 3);
    EXPECT_EQ(Entries(d), (Order{{"R", 3}, {"Q", 2}}));
}

TEST(DictionaryTest, LookupsAndTheirFailures) {
    Dictionary<int, std::string> d;
    d.Add(1, "one");
    // The failed Add must leave the first value untouched, which the next line checks.
    EXPECT_THROW(d.Add(1, "uno"), std::invalid_argument);
    EXPECT_EQ(d.at(1), "one");
    EXPECT_THROW(d.at(2), std::out_of_range);
    EXPECT_EQ(d.Find(2), nullptr);
    ASSERT_NE(d.Find(1), nullptr);
    *d.Find(1) = "ONE";
    const auto& constView = d;
    EXPECT_EQ(*constView.Find(1), "ONE");
    // Reading through operator[] inserts a missing key, so the size below is 2.
    EXPECT_EQ(d[5], "");  // inserted default
    EXPECT_TRUE(d.ContainsKey(5));
    EXPECT_EQ(d.size(), 2u);
}

TEST(DictionaryTest, KeysAndValuesFollowTheEnumerationOrder) {
    Dictionary<int, int> d;
    for (int i = 0; i < 5; ++i)
        d.Add(i * 10, i);
    d.Remove(10);
    // Takes slot 1, freed by key 10, and so comes second in the walk.
    d.Add(99, 7);
    std::vector<int> keys;
    for (const int k : d.Keys())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{0, 99, 20, 30, 40}));
    // Values() hands out references here, so doubling changes the dictionary itself: 0, 7, 2, 3, 4
    // become 0, 14, 4, 6, 8.
    for (int& v : d.Values())
        v *= 2;
    std::vector<int> values;
    for (const int v : std::as_const(d).Values())
        values.push_back(v);
    EXPECT_EQ(values, (std::vector<int>{0, 14, 4, 6, 8}));
}

// A copy must carry the free list along with the entries, or the same later Add would place its
// key differently in the two.
TEST(DictionaryTest, CopiesKeepTheSlotsAndTheFreeList) {
    Dictionary<std::string, int> d;
    for (const char* key : {"A", "B", "C", "D"})
        d.Add(key, 0);
    d.Remove("A");
    // C is freed after A, so N goes into slot 2 in both dictionaries, between B and D, and slot 0
    // stays free.
    d.Remove("C");
    Dictionary<std::string, int> copy = d;
    d.Add("N", 1);
    copy.Add("N", 1);
    EXPECT_EQ(Entries(copy), Entries(d));
    EXPECT_EQ(Entries(copy), (Order{{"B", 0}, {"N", 1}, {"D", 0}}));

    Dictionary<std::string, int> assigned;
    // An entry the assignment has to discard.
    assigned.Add("old", 5);
    assigned = d;
    EXPECT_EQ(Entries(assigned), Entries(d));

    Dictionary<std::string, int> moved = std::move(d);
    EXPECT_EQ(Entries(moved), (Order{{"B", 0}, {"N", 1}, {"D", 0}}));
    EXPECT_TRUE(d.empty());  // NOLINT(bugprone-use-after-move): a moved-from dictionary is empty and usable
    d.Add("fresh", 1);
    EXPECT_EQ(Entries(d), (Order{{"fresh", 1}}));
}

TEST(DictionaryTest, EqualityIgnoresTheOrder) {
    Dictionary<int, int> a{{1, 10}, {2, 20}};
    Dictionary<int, int> b{{2, 20}, {1, 10}};
    EXPECT_EQ(a, b);
    // Same keys but another value; the removal below then makes the sizes differ.
    b[1] = 11;
    EXPECT_NE(a, b);
    b.Remove(1);
    EXPECT_NE(a, b);
}

// Removing the current entry must neither skip nor repeat others: all 50 keys are seen in order
// and the 25 odd ones remain.
TEST(DictionaryTest, RemovingWhileWalkingVisitsEveryOtherEntryOnce) {
    Dictionary<int, int> d;
    for (int i = 0; i < 50; ++i)
        d.Add(i, i);
    std::vector<int> seen;
    for (auto it = d.begin(); it != d.end(); ++it) {
        seen.push_back(it->first);
        if (it->first % 2 == 0)
            d.Remove(it->first);  // the iterator may still be advanced
    }
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(d.size(), 25u);
    // An end taken before the table grew still ends a walk over the grown table.
    const auto end = d.end();
    // Adds 300 keys, of which 25 fit into the freed slots, so the table has to grow; the walk must
    // then count 325.
    for (int i = 100; i < 400; ++i)
        d.Add(i, i);
    std::size_t count = 0;
    for (auto it = d.begin(); it != end; ++it)
        ++count;
    EXPECT_EQ(count, d.size());
}

TEST(DictionaryTest, HoldsMoveOnlyValues) {
    Dictionary<int, std::unique_ptr<int>> d;
    d.Add(1, std::make_unique<int>(5));
    // Enough additions to make the table grow, which has to move the pointers because they cannot
    // be copied.
    for (int i = 2; i < 100; ++i)
        d.Add(i, std::make_unique<int>(i));
    EXPECT_EQ(*d.at(1), 5);
    d.Remove(1);
    // Key 1 returns to the slot it just left, the first one, so begin() finds it again.
    d[1] = std::make_unique<int>(6);
    EXPECT_EQ(d.begin()->first, 1);
    EXPECT_EQ(*d.begin()->second, 6);
}

// The enumeration order modelled directly: a slot vector and a LIFO stack of freed slots, with
// lookups by scanning.
template <class K, class V>
class SlotModel {
public:
    // Refuses a key already present; otherwise fills the slot freed last, or appends when none is
    // free.
    bool Add(const K& key, const V& value) {
        if (IndexOf(key))
            return false;
        if (!free_.empty()) {
            slots_[free_.back()] = std::make_pair(key, value);
            free_.pop_back();
        } else {
            slots_.emplace_back(std::make_pair(key, value));
        }
        return true;
    }
    // Replaces the value in the key's own slot, so its place in the order does not change.
    void Set(const K& key, const V& value) {
        if (auto i = IndexOf(key)) {
            slots_[*i]->second = value;
        } else {
            Add(key, value);
        }
    }
    bool Remove(const K& key) {
        auto i = IndexOf(key);
        if (!i)
            return false;
        // Empties the slot without erasing it; erasing would shift the later slots and make the
        // indexes in free_ wrong.
        slots_[*i].reset();
        free_.push_back(*i);
        return true;
    }
    void Clear() {
        slots_.clear();
        free_.clear();
    }
    std::optional<V> Get(const K& key) const {
        if (auto i = IndexOf(key))
            return slots_[*i]->second;
        return std::nullopt;
    }
    std::vector<std::pair<K, V>> Entries() const {
        std::vector<std::pair<K, V>> out;
        for (const auto& slot : slots_) {
            if (slot)
                out.push_back(*slot);
        }
        return out;
    }

private:
    // Scans the slots in turn and skips the empty ones, so the model does not depend on any hash
    // function.
    std::optional<std::size_t> IndexOf(const K& key) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i] && slots_[i]->first == key)
                return i;
        }
        return std::nullopt;
    }
    // An empty optional is a freed slot, and its index is then in free_ exactly once.
    std::vector<std::optional<std::pair<K, V>>> slots_;
    std::vector<std::size_t> free_;
};

// Applies one random sequence to both containers. The seed fixes the sequence, so a reported step
// can be reached again. A fatal assertion leaves only this function, so the caller goes on to its
// next run.
template <class H>
void RunAgainstTheModel(std::uint32_t seed, int keyRange) {
    Dictionary<int, int, H> d;
    SlotModel<int, int> model;
    std::mt19937 rng(seed);
    for (int step = 0; step < 20000; ++step) {
        const int key = static_cast<int>(rng() % static_cast<std::uint32_t>(keyRange));
        const int value = static_cast<int>(rng() % 1000);
        // Of 16 draws, five add, two set, five remove and three look up. The remaining one clears
        // only once in 50, about 25 times in 20000 steps, so the tables have time to fill.
        switch (rng() % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                ASSERT_EQ(d.TryAdd(key, value), model.Add(key, value)) << "step " << step;
                break;
            case 5:
            case 6:
                d[key] = value;
                model.Set(key, value);
                break;
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
                ASSERT_EQ(d.Remove(key), model.Remove(key)) << "step " << step;
                break;
            case 12:
                if (rng() % 50 == 0) {
                    d.Clear();
                    model.Clear();
                }
                break;
            default: {
                const int* found = d.Find(key);
                const auto expected = model.Get(key);
                ASSERT_EQ(found != nullptr, expected.has_value()) << "step " << step;
                if (found) {
                    ASSERT_EQ(*found, *expected);
                }
                ASSERT_EQ(d.ContainsKey(key), expected.has_value());
            }
        }
        // Comparing everything is costly, so it is done at intervals and once more at the end.
        if (step % 97 == 0) {
            ASSERT_EQ(Entries(d), model.Entries()) << "step " << step;
        }
    }
    ASSERT_EQ(Entries(d), model.Entries());
    ASSERT_EQ(d.size(), model.Entries().size());
}

// With 64 keys slots are reused constantly, 2000 keys let the table grow larger, and the colliding
// hash puts up to 48 keys in a single chain.
TEST(DictionaryTest, RandomOperationsMatchTheSlotModel) {
    RunAgainstTheModel<std::hash<int>>(1, 64);
    RunAgainstTheModel<std::hash<int>>(2, 2000);
    RunAgainstTheModel<CollidingHash>(3, 48);
}

}  // namespace
}  // namespace Korvane::CxShared
