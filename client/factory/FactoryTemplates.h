#pragma once
// The built-in templates of the factory screens, as object trees: the factory screen with its
// tab bar and tabs, the harbor slots, report and dispatch screens, the craft line tiles, part
// list and amount panel, and the repository and market. The editor tables are each type's only
// data asset, when there is one.

namespace Korvane::Engine {
class GameEngine;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::FactoryTemplates {

inline constexpr const char* kFactory = "Prefabs/Factory/Factory";
// A harbor slot's look by its mission's state (FactoryTemplates.cpp, kHarborSlots); every one is
// named "HarborSlot" in the grid.
inline constexpr const char* kHarborSlot = "Prefabs/Factory/HarborSlot";  // a ship on a trip
inline constexpr const char* kIslandSelection = "Prefabs/Factory/IslandSelection";
inline constexpr const char* kShipEquip = "Prefabs/Factory/ShipEquip";
inline constexpr const char* kBoostCardPicker = "Prefabs/Factory/BoostCardPicker";
inline constexpr const char* kBoostCard = "Prefabs/Factory/BoostCard";
inline constexpr const char* kShipReport = "Prefabs/Factory/ShipReport";
inline constexpr const char* kReportLine = "Prefabs/Factory/ReportLine";
inline constexpr const char* kReportValueLine = "Prefabs/Factory/ReportValueLine";
inline constexpr const char* kReportHealthLine = "Prefabs/Factory/ReportHealthLine";
inline constexpr const char* kPartTile = "Prefabs/Factory/PartTile";
inline constexpr const char* kEmptyTile = "Prefabs/Factory/EmptyTile";
inline constexpr const char* kReportPartTile = "Prefabs/Factory/ReportPartTile";
inline constexpr const char* kReportEmptyTile = "Prefabs/Factory/ReportEmptyTile";
// A craft line's tile by the line's state; every one is named "CraftLine" in the grid.
inline constexpr const char* kCraftLine = "Prefabs/Factory/CraftLine";  // at work or ready
inline constexpr const char* kCraftLineEmpty = "Prefabs/Factory/Empty/CraftLine";
inline constexpr const char* kCraftLineLocked = "Prefabs/Factory/Locked/CraftLine";  // locked or buyable
inline constexpr const char* kPartList = "Prefabs/Factory/PartList";
inline constexpr const char* kPartEntry = "Prefabs/Factory/PartEntry";
inline constexpr const char* kPartAmount = "Prefabs/Factory/PartAmount";
inline constexpr const char* kPartUse = "Prefabs/Factory/PartUse";
inline constexpr const char* kPriceList = "Prefabs/Factory/PriceList";
inline constexpr const char* kPriceEntry = "Prefabs/Factory/PriceEntry";
inline constexpr const char* kPriceAmount = "Prefabs/Factory/PriceAmount";
// Ship and island pictures: the prefix and the type's member name.
inline constexpr const char* kShipPictures = "Prefabs/Factory/Ships/";
inline constexpr const char* kIslandPictures = "Prefabs/Factory/Islands/";

// Registers every factory template at its address.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::FactoryTemplates
