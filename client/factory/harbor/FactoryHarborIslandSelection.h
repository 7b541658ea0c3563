#pragma once
// The screens of a dispatch: the island choice (the mission's three candidate islands with their
// grades, monster and best resources), the equip screen (ship, stats, chosen island, as many
// boost places as the ship's boost stat allows, the turbo price), and the picker of the player's
// own cards for a boost place. Sending runs "DispatchShip" and opens the report.

#include <optional>
#include <string>
#include <vector>

#include "client/factory/FactoryMaps.h"
#include "client/factory/harbor/FactoryHarborShipStats.h"
#include "client/factory/harbor/HarborBoostSlot.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/FactoryConfig.h"

namespace Korvane::CxClient {

class FactoryHarbor;
class FactoryHarborIslandSelectionPanel;

class FactoryHarborIslandItem : public Engine::Component {
public:
    static constexpr std::size_t kShownResources = 6;
    static constexpr const char* kStatTermPrefix = "UI/Factory/Islands/Stats/";
    static constexpr const char* kMonsterTermPrefix = "UI/Factory/Islands/Stats/Monster/";

    const SOFactoryIslandsMap* soIslands = nullptr;
    const SOFactoryItemsMap* soMaterial = nullptr;
    Engine::Ref<Engine::LocalizedLabel> title, overallResource, overallDanger, overallTreasure, monsterName;
    Engine::Ref<Engine::GameObject> islandSocket;
    std::vector<Engine::Ref<Engine::UiImage>> resourceImages;
    TemplateReference partPreview;

    // `handler` null: the card is only shown (taps on it do nothing; its resources still open
    // the part preview).
    void SetData(FactoryHarborIslandSelectionPanel* handler, const CxShared::IslandConfig& data);
    void OnClicked();
    void OnMaterialClicked(int index);
    // The resources shown, in order (at most six).
    const std::vector<CxShared::PartType>& ShownResources() const { return resources_; }

private:
    Engine::Ref<FactoryHarborIslandSelectionPanel> handler;
    std::optional<CxShared::IslandConfig> islandConfig;
    std::vector<CxShared::PartType> resources_;
};

class FactoryHarborIslandSelectionPanel : public Engine::Component {
public:
    std::vector<Engine::Ref<FactoryHarborIslandItem>> islands;
    TemplateReference shipEquipPanel;

    void setData(FactoryHarbor& handler, int missionIndex);
    // Closes this screen, stores the choice in the cached mission and opens the equip screen.
    void IslandSelected(const CxShared::IslandConfig& config);
    void Update() override;

private:
    Engine::Ref<FactoryHarbor> handler;
    int missionIndex = -1;
    std::string processedTutorialIndex;
};

class FactoryHarborShipEquipPanel : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> title;
    const SOFactoryShipsMap* sOFactoryShipsMap = nullptr;
    Engine::Ref<FactoryHarborIslandItem> island;
    TemplateReference shipReportPanel, selectBoostCardPanel;
    Engine::Ref<Engine::GameObject> shipSocket;
    std::vector<Engine::Ref<HarborBoostSlot>> boostCards;
    Engine::Ref<FactoryHarborShipStats> shipStats;
    Engine::Ref<Engine::Button> sendShipButton;
    Engine::Ref<Engine::UiText> turboAmount;
    Engine::LocalizedString gemNotEnough;

    void SetData(FactoryHarbor& handler, const CxShared::IslandConfig& islandConfig, int missionIndex);
    void OpenSelectBoostCardPanel(int index);
    void BoostCardSelected(CxShared::WeaponType type);
    // Closes this screen, dispatches the ship with the boost cards and opens the report.
    void OpenReportPanel(bool isTurbo);
    // Turbo only when the gems suffice; otherwise the factory's floating message.
    void OnTuroboDispatch();
    int RequiredGem() const { return requiredGem; }
    void Update() override;

private:
    int missionIndex = -1;
    Engine::Ref<FactoryHarbor> handler;
    CxShared::IslandConfig islandConfig{};
    int requiredGem = 0;
    int lastBoostSlotIndex = -1;
    std::string processedTutorialIndex;
};

class FactoryHarborSelectBoostCardPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gridOfCards;
    TemplateReference cardObject;

    void SetHandler(FactoryHarborShipEquipPanel& equip) {
        handler = Engine::Ref<FactoryHarborShipEquipPanel>(&equip);
    }
    // One tile per owned card but the base and its tower, in record order.
    void OnEnable() override;
    void CardClicked(CxShared::WeaponType type);

private:
    Engine::Ref<FactoryHarborShipEquipPanel> handler;
};

class FactoryHarborBoostCard : public Engine::Component {
public:
    void SetHandler(FactoryHarborSelectBoostCardPanel& picker, CxShared::WeaponType cardType);
    void OnClick();
    CxShared::WeaponType Type() const { return type; }

private:
    Engine::Ref<FactoryHarborSelectBoostCardPanel> handler;
    CxShared::WeaponType type = CxShared::WeaponType::None;
};

}  // namespace Korvane::CxClient
