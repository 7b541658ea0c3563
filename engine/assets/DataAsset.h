#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Korvane::Engine {

class DataAssetStore;

// An editor-authored data asset: one named instance of a type, with its fields read from JSON.
// A type names its folder with a constant, e.g.
//
//     class SOSceneTransition : public DataAsset {
//     public:
//         static constexpr std::string_view kAssetType = "SOSceneTransition";
//         void Read(const nlohmann::json& fields) override { ... }
//     };
class DataAsset {
public:
    virtual ~DataAsset() = default;
    const std::string& Name() const { return name_; }
    // Reads the fields; throws on data it cannot accept (the asset is then not loaded).
    virtual void Read(const nlohmann::json& fields) = 0;
    // Called once the asset is read and registered.
    virtual void OnLoaded() {}

private:
    friend class DataAssetStore;
    std::string name_;
};

template <class T>
concept DataAssetType = std::derived_from<T, DataAsset> && std::default_initializable<T> && requires {
    { T::kAssetType } -> std::convertible_to<std::string_view>;
};

}  // namespace Korvane::Engine
