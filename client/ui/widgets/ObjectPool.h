#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Korvane::CxClient::UI {

// A pool of reusable objects held by value (handles): Get takes a kept one (or creates one),
// Release gives it back. Objects beyond the maximum are not kept; with collectionCheck a second
// release of the same object is refused.
template <class T>
class ObjectPool {
public:
    ObjectPool(std::function<T()> create, std::function<void(T&)> onGet, std::function<void(T&)> onRelease,
               bool collectionCheck = true, std::size_t defaultCapacity = 10, std::size_t maxSize = 10000)
        : create_(std::move(create)),
          onGet_(std::move(onGet)),
          onRelease_(std::move(onRelease)),
          collectionCheck_(collectionCheck),
          maxSize_(maxSize) {
        kept_.reserve(defaultCapacity);
    }

    T Get() {
        T item = kept_.empty() ? create_() : kept_.back();
        if (!kept_.empty())
            kept_.pop_back();
        if (onGet_)
            onGet_(item);
        return item;
    }

    void Release(T item) {
        if (collectionCheck_ && std::find(kept_.begin(), kept_.end(), item) != kept_.end())
            throw std::logic_error("Trying to release an object that has already been released to the pool.");
        if (onRelease_)
            onRelease_(item);
        if (kept_.size() < maxSize_)
            kept_.push_back(item);
    }

    std::size_t CountInactive() const { return kept_.size(); }

private:
    std::function<T()> create_;
    std::function<void(T&)> onGet_, onRelease_;
    bool collectionCheck_;
    std::size_t maxSize_;
    std::vector<T> kept_;
};

}  // namespace Korvane::CxClient::UI
