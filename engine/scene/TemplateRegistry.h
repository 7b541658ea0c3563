#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Korvane::Engine {

class GameObject;

// Builds an object tree under a root the engine has made (named after the address's file name).
// The tree's components are awoken and enabled after the builder returns.
using TemplateBuilder = std::function<void(GameObject& root)>;

// Address-keyed object templates: "Assets/Prefabs/Units/Giant/Giant.prefab" resolves to the C++
// builder registered under it. The engine instantiates them; the asset manager hands them out
// as template assets.
class TemplateRegistry {
public:
    void Register(std::string address, TemplateBuilder builder) {
        builders_[std::move(address)] = std::move(builder);
    }
    bool Contains(std::string_view address) const {
        return builders_.find(std::string(address)) != builders_.end();
    }
    const TemplateBuilder* Find(std::string_view address) const {
        auto it = builders_.find(std::string(address));
        return it == builders_.end() ? nullptr : &it->second;
    }
    bool Remove(std::string_view address) { return builders_.erase(std::string(address)) > 0; }

private:
    std::unordered_map<std::string, TemplateBuilder> builders_;
};

}  // namespace Korvane::Engine
