#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvane::CxShared {

// A hash map that enumerates exactly like the other peers' dictionary: entries live in a dense
// slot array and are enumerated in slot order; Remove puts the slot at the head of a free list,
// Add takes the most recently freed slot first and otherwise appends a slot; Clear starts over.
// The battle's unit and shield tables and every JSON object map rely on this order.
//
// Lookup is O(1) on average (bucket chains over the slot array).
//
// Validity: iterators are (dictionary, slot index) pairs. Add and Remove of other keys leave them
// usable; an iterator to a removed entry must not be dereferenced but may be advanced. Entries
// added during a walk are visited only if they land in a slot after the current one. References
// and pointers to entries (operator[], Find, at, *it) are invalidated by Clear and by any Add of a
// new key (the slot array may grow); Remove invalidates only those of the removed entry. Moving or
// swapping a dictionary invalidates its iterators.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;

private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    struct Slot {
        std::optional<value_type> item;  // empty: the slot is on the free list
        std::size_t hash = 0;
        std::size_t next = kNone;  // next slot of the bucket chain, or of the free list
    };

    template <bool Const>
    class Iter {
        using Dict = std::conditional_t<Const, const Dictionary, Dictionary>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Dictionary::value_type;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        Iter() = default;
        Iter(Dict* dict, std::size_t index) : dict_(dict), index_(index) { Settle(); }
        operator Iter<true>() const { return Iter<true>(dict_, index_); }

        reference operator*() const { return *dict_->slots_[index_].item; }
        pointer operator->() const { return &**this; }
        Iter& operator++() {
            ++index_;
            Settle();
            return *this;
        }
        Iter operator++(int) {
            Iter copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a.index_ == b.index_; }

    private:
        // Moves to the first occupied slot at or after the index; the end is kNone, so an end
        // taken before the table grew still compares equal.
        void Settle() {
            if (dict_ == nullptr || index_ == kNone)
                return;
            while (index_ < dict_->slots_.size() && !dict_->slots_[index_].item)
                ++index_;
            if (index_ >= dict_->slots_.size())
                index_ = kNone;
        }

        Dict* dict_ = nullptr;
        std::size_t index_ = kNone;
    };

    // Iterator over one part of each entry (its key or its value).
    template <class BaseIt, class Part>
    class PartIter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using reference = decltype(Part{}(*std::declval<BaseIt>()));
        using value_type = std::remove_cvref_t<reference>;
        using pointer = std::add_pointer_t<reference>;

        PartIter() = default;
        explicit PartIter(BaseIt it) : it_(it) {}
        reference operator*() const { return Part{}(*it_); }
        pointer operator->() const { return &**this; }
        PartIter& operator++() {
            ++it_;
            return *this;
        }
        PartIter operator++(int) {
            PartIter copy = *this;
            ++it_;
            return copy;
        }
        friend bool operator==(const PartIter& a, const PartIter& b) { return a.it_ == b.it_; }

    private:
        BaseIt it_{};
    };

    struct KeyPart {
        const K& operator()(const value_type& entry) const { return entry.first; }
    };
    struct ValuePart {
        V& operator()(value_type& entry) const { return entry.second; }
        const V& operator()(const value_type& entry) const { return entry.second; }
    };

    template <class It>
    struct Range {
        It first, last;
        It begin() const { return first; }
        It end() const { return last; }
    };

public:
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<K, V>> entries) {
        for (const auto& [key, value] : entries)
            Add(key, value);
    }
    Dictionary(const Dictionary&) = default;
    Dictionary(Dictionary&& other) noexcept(
        std::is_nothrow_move_constructible_v<Hash>&& std::is_nothrow_move_constructible_v<KeyEqual>)
        : slots_(std::move(other.slots_)),
          buckets_(std::move(other.buckets_)),
          freeList_(std::exchange(other.freeList_, kNone)),
          freeCount_(std::exchange(other.freeCount_, 0)),
          shift_(std::exchange(other.shift_, 64)),
          hash_(std::move(other.hash_)),
          equal_(std::move(other.equal_)) {
        other.slots_.clear();
        other.buckets_.clear();
    }
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            Dictionary copy(other);
            swap(copy);
        }
        return *this;
    }
    Dictionary& operator=(Dictionary&& other) noexcept(
        std::is_nothrow_swappable_v<Hash>&& std::is_nothrow_swappable_v<KeyEqual>) {
        if (this != &other) {
            Clear();
            swap(other);
        }
        return *this;
    }
    ~Dictionary() = default;

    void swap(Dictionary& other) noexcept(
        std::is_nothrow_swappable_v<Hash>&& std::is_nothrow_swappable_v<KeyEqual>) {
        using std::swap;
        swap(slots_, other.slots_);
        swap(buckets_, other.buckets_);
        swap(freeList_, other.freeList_);
        swap(freeCount_, other.freeCount_);
        swap(shift_, other.shift_);
        swap(hash_, other.hash_);
        swap(equal_, other.equal_);
    }
    friend void swap(Dictionary& a, Dictionary& b) noexcept(noexcept(a.swap(b))) { a.swap(b); }

    // The value of `key`, inserting a default-constructed one when the key is missing.
    V& operator[](const K& key) { return slots_[Emplace(key).first].item->second; }

    // The value of `key`; throws std::out_of_range when it is missing.
    V& at(const K& key) {
        V* value = Find(key);
        if (value == nullptr)
            throw std::out_of_range("The given key was not present in the dictionary.");
        return *value;
    }
    const V& at(const K& key) const { return const_cast<Dictionary&>(*this).at(key); }

    // Adds the entry when the key is missing; false (and nothing changes) when it is present.
    bool TryAdd(const K& key, V value) { return Emplace(key, std::move(value)).second; }

    // Adds the entry; throws std::invalid_argument when the key is already present.
    void Add(const K& key, V value) {
        if (!TryAdd(key, std::move(value))) {
            throw std::invalid_argument("An item with the same key has already been added.");
        }
    }

    bool ContainsKey(const K& key) const { return IndexOf(key) != kNone; }

    V* Find(const K& key) {
        const std::size_t index = IndexOf(key);
        return index == kNone ? nullptr : &slots_[index].item->second;
    }
    const V* Find(const K& key) const { return const_cast<Dictionary&>(*this).Find(key); }

    // Removes the entry; its slot becomes the first one the next Add reuses.
    bool Remove(const K& key) {
        if (buckets_.empty())
            return false;
        const std::size_t hash = hash_(key);
        std::size_t* link = &buckets_[BucketOf(hash)];
        while (*link != kNone) {
            Slot& slot = slots_[*link];
            if (slot.hash == hash && equal_(slot.item->first, key)) {
                const std::size_t index = *link;
                *link = slot.next;
                slot.item.reset();
                slot.next = freeList_;
                freeList_ = index;
                ++freeCount_;
                return true;
            }
            link = &slot.next;
        }
        return false;
    }

    void Clear() noexcept {
        slots_.clear();
        for (auto& head : buckets_)
            head = kNone;
        freeList_ = kNone;
        freeCount_ = 0;
    }

    std::size_t size() const noexcept { return slots_.size() - freeCount_; }
    bool empty() const noexcept { return size() == 0; }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, kNone); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, kNone); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The keys, or the values, in enumeration order.
    auto Keys() const {
        using It = PartIter<const_iterator, KeyPart>;
        return Range<It>{It(begin()), It(end())};
    }
    auto Values() {
        using It = PartIter<iterator, ValuePart>;
        return Range<It>{It(begin()), It(end())};
    }
    auto Values() const {
        using It = PartIter<const_iterator, ValuePart>;
        return Range<It>{It(begin()), It(end())};
    }

    // The same keys with equal values; the enumeration order is not compared.
    friend bool operator==(const Dictionary& a, const Dictionary& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a) {
            const V* other = b.Find(key);
            if (other == nullptr || !(*other == value))
                return false;
        }
        return true;
    }

private:
    std::size_t BucketOf(std::size_t hash) const noexcept {
        // Fibonacci hashing spreads identity hashes (small ints, enums) over the power-of-two table.
        const auto mixed = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> shift_);
    }

    std::size_t IndexOf(const K& key) const {
        if (buckets_.empty())
            return kNone;
        const std::size_t hash = hash_(key);
        for (std::size_t i = buckets_[BucketOf(hash)]; i != kNone; i = slots_[i].next) {
            if (slots_[i].hash == hash && equal_(slots_[i].item->first, key))
                return i;
        }
        return kNone;
    }

    // Keeps at most one entry per bucket on average. Only the chains change; slots stay put, so
    // the enumeration order is untouched.
    void GrowBuckets() {
        const std::size_t count = buckets_.empty() ? 8 : buckets_.size() * 2;
        std::vector<std::size_t> fresh(count, kNone);  // the only step that can throw
        buckets_.swap(fresh);
        shift_ = 64;
        for (std::size_t n = count; n > 1; n >>= 1)
            --shift_;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].item)
                continue;
            std::size_t& head = buckets_[BucketOf(slots_[i].hash)];
            slots_[i].next = head;
            head = i;
        }
    }

    // Slot of `key` and whether it was inserted (value built from `args`). On an exception the
    // dictionary is unchanged.
    template <class... Args>
    std::pair<std::size_t, bool> Emplace(const K& key, Args&&... args) {
        const std::size_t hash = hash_(key);
        if (!buckets_.empty()) {
            for (std::size_t i = buckets_[BucketOf(hash)]; i != kNone; i = slots_[i].next) {
                if (slots_[i].hash == hash && equal_(slots_[i].item->first, key))
                    return {i, false};
            }
        }
        if (size() + 1 > buckets_.size())
            GrowBuckets();
        std::size_t index;
        if (freeCount_ > 0) {
            index = freeList_;
            const std::size_t nextFree = slots_[index].next;
            slots_[index].item.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                                       std::forward_as_tuple(std::forward<Args>(args)...));
            freeList_ = nextFree;
            --freeCount_;
        } else {
            slots_.emplace_back();
            try {
                slots_.back().item.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                                           std::forward_as_tuple(std::forward<Args>(args)...));
            } catch (...) {
                slots_.pop_back();
                throw;
            }
            index = slots_.size() - 1;
        }
        Slot& slot = slots_[index];
        slot.hash = hash;
        std::size_t& head = buckets_[BucketOf(hash)];
        slot.next = head;
        head = index;
        return {index, true};
    }

    std::vector<Slot> slots_;
    std::vector<std::size_t> buckets_;  // head slot of each chain, kNone when empty
    std::size_t freeList_ = kNone;
    std::size_t freeCount_ = 0;
    int shift_ = 64;
    [[no_unique_address]] Hash hash_{};
    [[no_unique_address]] KeyEqual equal_{};
};

}  // namespace Korvane::CxShared
