/*
 * Lookup tables keyed by an enum value, pairing a translated term with a picture reference, and
 * the JSON readers that fill their entries. SOMap supplies the table itself; the classes here add
 * just the key type, the item type and the asset type's name. An item is read by the Reader
 * specialisation for its struct, which reads the members through the same DataJson::Read.
 */
#pragma once
// The factory's editor-authored tables: islands, harbor ships and parts to their terms and
// pictures. Each is a data asset under assets/data/<class name>/.

#include <string_view>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/DataValueJson.h"
#include "client/app/data/SOMap.h"
#include "client/app/localization/LocalizedString.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/PartType.h"

namespace Korvane::CxClient {

struct IslandItem {
    Engine::LocalizedString localizationKey;
    TemplateReference island;  // the island picture
};

struct ShipItem {
    Engine::LocalizedString localizationKey;
    TemplateReference ship;  // the ship picture, with a HarborMenuShip on its root
};

struct FactoryItem {
    Engine::LocalizedString localizationKey;
    SpriteReference image;
};

class SOFactoryIslandsMap : public SOMap<CxShared::HarborIslandType, IslandItem> {
public:
    static constexpr std::string_view kAssetType = "SOFactoryIslandsMap";
};
class SOFactoryShipsMap : public SOMap<CxShared::HarborShipType, ShipItem> {
public:
    static constexpr std::string_view kAssetType = "SOFactoryShipsMap";
};
class SOFactoryItemsMap : public SOMap<CxShared::PartType, FactoryItem> {
public:
    static constexpr std::string_view kAssetType = "SOFactoryItemsMap";
};

namespace DataJson {
template <>
struct Reader<IslandItem> {
    // at() throws when a key is missing, so an entry without its term or picture stops the read
    // instead of yielding a half-filled item. The braces fill members by position, so their order
    // has to follow the struct's.
    static IslandItem Read(const nlohmann::json& v) {
        return {DataJson::Read<Engine::LocalizedString>(v.at("localizationKey")),
                DataJson::Read<TemplateReference>(v.at("island"))};
    }
};
template <>
struct Reader<ShipItem> {
    static ShipItem Read(const nlohmann::json& v) {
        return {DataJson::Read<Engine::LocalizedString>(v.at("localizationKey")),
                DataJson::Read<TemplateReference>(v.at("ship"))};
    }
};
template <>
struct Reader<FactoryItem> {
    static FactoryItem Read(const nlohmann::json& v) {
        return {DataJson::Read<Engine::LocalizedString>(v.at("localizationKey")),
                DataJson::Read<SpriteReference>(v.at("image"))};
    }
};
}  // namespace DataJson

}  // namespace Korvane::CxClient
