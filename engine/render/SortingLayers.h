#pragma once
#include <string>
#include <vector>

namespace Korvane::Engine {

// The project's sorting layers, back to front. "Default" always exists; an unknown name sorts as
// "Default" so a misspelt layer is still drawn.
class SortingLayers {
public:
    SortingLayers() : names_{"Default"} {}
    // Appends a layer in front of the existing ones; returns its rank (an existing layer keeps its rank).
    int Add(const std::string& name);
    // Places the layers in this order (the ones not listed keep their relative order after them).
    void SetOrder(const std::vector<std::string>& names);
    int Rank(const std::string& name) const;
    bool Has(const std::string& name) const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
};

}  // namespace Korvane::Engine
