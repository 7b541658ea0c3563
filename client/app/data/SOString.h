#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/app/data/SerializedTuple.h"
#include "client/app/localization/LocalizedString.h"
#include "engine/assets/DataAsset.h"

namespace Korvane::Engine {

class Localization;

// One authored string: {"Value": "..."}.
class SOString : public DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOString";
    std::string Value;
    void Read(const nlohmann::json& fields) override { Value = fields.value("Value", std::string()); }
};

// A string template whose "%name%" markers are replaced by translated texts:
// {"_parameterizedString": "...", "_locParamMap": [{"Item1": name, "Item2": term key}]}. Value holds
// the filled template, made when the asset loads (in the current engine's language) and again by
// Refresh.
class SOStringParameterized : public SOString {
public:
    static constexpr std::string_view kAssetType = "SOStringParameterized";
    using Parameter = DataStructure::SerializedTuple<std::string, LocalizedString>;

    std::string _parameterizedString;
    std::vector<Parameter> _locParamMap;

    void Read(const nlohmann::json& fields) override;
    void OnLoaded() override;
    // The filled template with the texts of `texts` (null: the term keys themselves).
    std::string ToString(const Localization* texts) const;
    void Refresh(const Localization* texts) { Value = ToString(texts); }
};

}  // namespace Korvane::Engine
