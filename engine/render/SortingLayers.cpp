/*
 * Keeps layer names in a list where a name's index is its rank, so changing the order changes the
 * ranks handed out earlier. Lookups are linear searches.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace Korvane::Engine {

int SortingLayers::Add(const std::string& name) {
    int rank = Rank(name);
    if (Has(name))
        return rank;
    names_.push_back(name);
    return static_cast<int>(names_.size()) - 1;
}

void SortingLayers::SetOrder(const std::vector<std::string>& names) {
    std::vector<std::string> ordered;
    for (const auto& n : names)
        if (std::find(ordered.begin(), ordered.end(), n) == ordered.end())
            ordered.push_back(n);
    // Layers left out follow the listed ones: ordering A, B over Default gives A, B, Default, so
    // Default need not be rank 0.
    for (const auto& n : names_)
        if (std::find(ordered.begin(), ordered.end(), n) == ordered.end())
            ordered.push_back(n);
    if (std::find(ordered.begin(), ordered.end(), "Default") == ordered.end())
        ordered.insert(ordered.begin(), "Default");
    names_ = std::move(ordered);
}

bool SortingLayers::Has(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

int SortingLayers::Rank(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    // This second search succeeds because the constructor and SetOrder keep "Default" in the list.
    if (it == names_.end())
        it = std::find(names_.begin(), names_.end(), "Default");
    return static_cast<int>(it - names_.begin());
}

}  // namespace Korvane::Engine
