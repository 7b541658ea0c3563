#pragma once

#include <string>

namespace Korvane::CxShared::EngineType {

// The JSON form of an engine asset reference, so shared records can carry one without depending
// on the engine. Member names are the JSON keys.
struct AssetReference {
    std::string m_AssetGUID;  // the asset's id
    std::string m_SubObjectName;
    std::string m_SubObjectType;
    bool m_EditorAssetChanged{};

    friend bool operator==(const AssetReference&, const AssetReference&) = default;
};

// A reference to a sprite asset.
struct AssetReferenceSprite : AssetReference {};

// A reference to a scene object template.
struct AssetReferenceSceneObject : AssetReference {};

}  // namespace Korvane::CxShared::EngineType
