// Placeholder for the keyed map; the real container replaces this file. Same interface,
// insertion-ordered enumeration.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Korvane::CxShared {

template <class K, class V, class Hash = std::hash<K>>
class Dictionary {
    using Entries = std::list<std::pair<const K, V>>;

public:
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    V& operator[](const K& key) {
        if (V* found = Find(key)) {
            return *found;
        }
        return Insert(key, V{})->second;
    }
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key)) {
            return false;
        }
        Insert(key, std::move(value));
        return true;
    }
    void Add(const K& key, V value) {
        if (!TryAdd(key, std::move(value))) {
            throw std::invalid_argument("An item with the same key has already been added.");
        }
    }
    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return false;
        }
        entries_.erase(it->second);
        index_.erase(it);
        return true;
    }
    void Clear() {
        index_.clear();
        entries_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    Dictionary() = default;
    Dictionary(const Dictionary& other) { CopyFrom(other); }
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(Dictionary&&) noexcept = default;

private:
    iterator Insert(const K& key, V value) {
        entries_.emplace_back(key, std::move(value));
        auto it = std::prev(entries_.end());
        index_.emplace(key, it);
        return it;
    }
    void CopyFrom(const Dictionary& other) {
        for (const auto& entry : other.entries_) {
            Insert(entry.first, entry.second);
        }
    }

    Entries entries_;
    std::unordered_map<K, iterator, Hash> index_;
};

}  // namespace Korvane::CxShared
