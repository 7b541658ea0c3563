/*
 * Leads the player from the choice of an island to the sent ship. A tapped island card calls
 * IslandSelected, which stores the choice in the cached mission and opens the equip screen; the
 * picker fills that screen's boost places one at a time; OpenReportPanel then writes cards and
 * turbo flag into the same cached mission, runs the command and opens the report. The mission
 * index and a Ref to the harbor tab are handed from screen to screen, and the mission is looked up
 * again at each step. A screen that closes itself first copies to locals what it needs afterwards.
 */
#include "client/factory/harbor/FactoryHarborIslandSelection.h"

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/factory/FactoryScreenTools.h"
#include "client/factory/FactoryScreens.h"
#include "client/factory/FactoryTutorial.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/factory/harbor/HarborMissions.h"
#include "client/factory/harbor/HarborTimes.h"
#include "client/ui/screens/UIComponent.h"
#include "shared/model/config/GameParam.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using CxShared::WeaponType;
using CxShared::Serialization::Detail::EnumName;
using Utility::Cache::KCache;

namespace {

// Gives null when the address is empty or the template does not load, so callers test the result
// before filling the screen.
template <class T>
T* Open(Engine::GameEngine& engine, const TemplateReference& screen) {
    UIComponent* templ = screen.address.empty() ? nullptr : UIComponent::LoadTemplate(engine, screen.address);
    return templ ? templ->OpenAndGet<T>() : nullptr;
}

// Returns the first entry of the wanted type. The pointer leads into the cached game parameters,
// so code that outlives the call keeps a copy of the entry, as the cards and the equip screen do.
const CxShared::IslandConfig* IslandConfigOf(CxShared::HarborIslandType type) {
    const auto& param = KCache::GameParam().Value();
    if (!param || !param->factoryConfig || !param->factoryConfig->islandConfig)
        return nullptr;
    for (const CxShared::IslandConfig& config : *param->factoryConfig->islandConfig)
        if (config.t == type)
            return &config;
    return nullptr;
}

// The island of candidate k of the mission; null when either is missing.
const CxShared::IslandConfig* Candidate(int missionIndex, std::size_t k) {
    const CxShared::HarborShipMission* mission = CachedHarborMission(missionIndex);
    if (mission == nullptr || !mission->candidIslands || k >= mission->candidIslands->size())
        return nullptr;
    return IslandConfigOf((*mission->candidIslands)[k]);
}

void SetTerm(const Engine::Ref<Engine::LocalizedLabel>& label, std::string term) {
    if (label)
        label->SetTerm(std::move(term));
}

}  // namespace

// --- an island card ---

void FactoryHarborIslandItem::SetData(FactoryHarborIslandSelectionPanel* panel,
                                      const CxShared::IslandConfig& data) {
    // With a null panel this Ref stays empty and OnClicked does nothing, which is how the equip
    // screen uses the card.
    handler = Engine::Ref<FactoryHarborIslandSelectionPanel>(panel);
    islandConfig = data;
    // Without a map the empty IslandItem gives an empty title term and no picture, but the rest of
    // the card is still filled.
    const IslandItem item = soIslands ? soIslands->GetValue(data.t) : IslandItem{};
    SetTerm(title, item.localizationKey.TermKey);
    if (islandSocket) {
        for (std::size_t i = islandSocket->ChildCount(); i-- > 0;)
            GetEngine().DestroyImmediate(&islandSocket->ChildAt(i));
        if (!item.island.address.empty())
            GetEngine().Instantiate(item.island.address, islandSocket.Get());
    }
    // The term key is the prefix plus the enumerator's name, so renaming an enumerator also
    // changes the text key that is looked up.
    SetTerm(overallResource, kStatTermPrefix + std::string(EnumName(data.R)));
    SetTerm(overallDanger, kStatTermPrefix + std::string(EnumName(data.D)));
    SetTerm(overallTreasure, kStatTermPrefix + std::string(EnumName(data.T)));
    SetTerm(monsterName, kMonsterTermPrefix + std::string(EnumName(data.M)));
    // Cleared first so that a card filled twice does not add up both lists. At most six entries
    // are kept: an island with eight resources shows the first six.
    resources_.clear();
    if (data.topR)
        for (std::size_t k = 0; k < data.topR->size() && k < kShownResources; ++k)
            resources_.push_back((*data.topR)[k]);
    // Each shown resource with its part's picture; places past the island's list are hidden.
    for (std::size_t k = 0; k < resourceImages.size(); ++k) {
        Engine::UiImage* image = resourceImages[k].Get();
        if (image == nullptr)
            continue;
        // Without the material map every picture is hidden, yet resources_ stays filled.
        const bool shown = k < resources_.size() && soMaterial;
        image->GetGameObject().SetActive(shown);
        if (shown)
            UI::ShowSprite(image, soMaterial->GetValue(resources_[k]).image);
    }
}

void FactoryHarborIslandItem::OnClicked() {
    // The reference passed on is to this card's own member, and the panel closes its screen while
    // handling it; IslandSelected therefore copies the config before closing.
    if (FactoryHarborIslandSelectionPanel* panel = handler.Get(); panel && islandConfig)
        panel->IslandSelected(*islandConfig);
}

void FactoryHarborIslandItem::OnMaterialClicked(int index) {
    // Indices are places in resources_, not in the island's full list. With four resources, 0 to 3
    // open the preview and a tap on place 4 is dropped.
    if (index < 0 || static_cast<std::size_t>(index) >= resources_.size())
        return;
    if (auto* preview = Open<FactoryCraftSelectionVerifyPanel>(GetEngine(), partPreview))
        preview->SetData(CxShared::Part{resources_[static_cast<std::size_t>(index)], 0});
}

// --- the island choice ---

void FactoryHarborIslandSelectionPanel::setData(FactoryHarbor& harbor, int index) {
    handler = Engine::Ref<FactoryHarbor>(&harbor);
    missionIndex = index;
    // A card is filled only if the mission has a candidate at that position and the game
    // parameters know the island; otherwise the card is left as it was.
    for (std::size_t k = 0; k < islands.size(); ++k)
        if (const CxShared::IslandConfig* config = Candidate(index, k); config && islands[k])
            islands[k]->SetData(this, *config);
}

void FactoryHarborIslandSelectionPanel::IslandSelected(const CxShared::IslandConfig& config) {
    // Everything needed below is taken before CloseScreenOf, since this panel and the card that
    // owns config may not outlive their screen.
    Engine::Ref<FactoryHarbor> harbor = handler;
    const int index = missionIndex;
    const CxShared::IslandConfig choice = config;
    Engine::GameEngine& engine = GetEngine();
    const TemplateReference equipTemplate = shipEquipPanel;
    CloseScreenOf(*this);
    auto* equip = Open<FactoryHarborShipEquipPanel>(engine, equipTemplate);
    // The choice travels to the server in the dispatch's content.
    if (CxShared::HarborShipMission* mission = CachedHarborMission(index))
        mission->islandType = choice.t;
    if (equip && harbor)
        equip->SetData(*harbor, choice, index);
}

void FactoryHarborIslandSelectionPanel::Update() {
    if (islands.empty() || !islands[0])
        return;
    Engine::Ref<FactoryHarborIslandSelectionPanel> self(this);
    FactoryTutorial::TryPoint("A_SelectIsland", processedTutorialIndex, islands[0]->GetGameObject(), [self] {
        if (!self)
            return;
        // The candidate is read when the tutorial step fires, not when it is offered, so it
        // reflects the cached mission at that moment.
        if (const CxShared::IslandConfig* config = Candidate(self->missionIndex, 0))
            self->IslandSelected(*config);
    });
}

// --- the equip screen ---

void FactoryHarborShipEquipPanel::SetData(FactoryHarbor& harbor, const CxShared::IslandConfig& config,
                                          int index) {
    // These three are set before the early return, so the panel knows its mission even when the
    // ship's data is missing.
    handler = Engine::Ref<FactoryHarbor>(&harbor);
    islandConfig = config;
    missionIndex = index;
    const CxShared::HarborShipMission* mission = CachedHarborMission(index);
    const auto& param = KCache::GameParam().Value();
    if (mission == nullptr || !param)
        return;
    const ShipItem ship = sOFactoryShipsMap ? sOFactoryShipsMap->GetValue(mission->shipType) : ShipItem{};
    SetTerm(title, ship.localizationKey.TermKey);
    if (island)
        island->SetData(nullptr, config);
    if (shipSocket) {
        for (std::size_t i = shipSocket->ChildCount(); i-- > 0;)
            GetEngine().DestroyImmediate(&shipSocket->ChildAt(i));
        if (!ship.ship.address.empty())
            GetEngine().Instantiate(ship.ship.address, shipSocket.Get());
    }
    if (shipStats)
        shipStats->SetData(mission->shipType);
    // The cast drops any fraction: a stat of 2.8 gives two places. With four boost slots, those at
    // index 2 and 3 are then hidden, and OpenReportPanel sends None for them.
    const int places =
        static_cast<int>(HarborTimes::StatNumber(*param, mission->shipType, CxShared::ShipStatType::b));
    for (std::size_t k = 0; k < boostCards.size(); ++k)
        if (boostCards[k] && static_cast<int>(k) >= places)
            boostCards[k]->GetGameObject().SetActive(false);
    // Kept as well as shown, because OnTuroboDispatch compares the player's gems with this number.
    // A price of 30 reads "30X".
    requiredGem = static_cast<int>(HarborTimes::TurboPrice(*param, mission->shipType));
    if (turboAmount)
        turboAmount->SetText(std::to_string(requiredGem) + "X");
}

void FactoryHarborShipEquipPanel::OpenSelectBoostCardPanel(int index) {
    // The picker hands back only a card type, so the place it is meant for has to be remembered
    // here.
    lastBoostSlotIndex = index;
    if (auto* picker = Open<FactoryHarborSelectBoostCardPanel>(GetEngine(), selectBoostCardPanel))
        picker->SetHandler(*this);
}

void FactoryHarborShipEquipPanel::BoostCardSelected(WeaponType type) {
    // The range check also covers the starting value -1, when no place has been opened yet.
    if (lastBoostSlotIndex >= 0 && static_cast<std::size_t>(lastBoostSlotIndex) < boostCards.size() &&
        boostCards[static_cast<std::size_t>(lastBoostSlotIndex)])
        boostCards[static_cast<std::size_t>(lastBoostSlotIndex)]->SetHarborBoost(type);
}

void FactoryHarborShipEquipPanel::OnTuroboDispatch() {
    const auto& profile = KCache::OurProfile().Value();
    // Exactly the required amount is enough. A missing profile counts as too few gems and ends in
    // the message.
    if (profile && profile->gem >= requiredGem)
        return OpenReportPanel(true);
    if (IFactoryHost* factory = FactoryHost())
        factory->ShowFloatingMessage(gemNotEnough);
}

void FactoryHarborShipEquipPanel::OpenReportPanel(bool isTurbo) {
    std::vector<WeaponType> cards;
    // One entry is made per slot, empty or hidden ones included, so an entry's position is its
    // boost place. Skipping the None entries would shift later cards to other places.
    for (const Engine::Ref<HarborBoostSlot>& slot : boostCards)
        cards.push_back(slot && slot->GetGameObject().ActiveSelf() ? slot->GetHarborBoost()
                                                                   : WeaponType::None);
    Engine::Ref<FactoryHarbor> harbor = handler;
    const int index = missionIndex;
    const CxShared::IslandConfig config = islandConfig;
    Engine::GameEngine& engine = GetEngine();
    const TemplateReference reportTemplate = shipReportPanel;
    CloseScreenOf(*this);
    // If the mission is no longer cached, the screen has already closed and nothing is sent.
    CxShared::HarborShipMission* mission = CachedHarborMission(index);
    if (mission == nullptr)
        return;
    // The command's content is the cached mission itself, so cards and turbo flag must be written
    // before it runs. The pointer is not used after the command, which may change the cached list.
    mission->equipedCards = cards;
    mission->isTurbo = isTurbo;
    // The report shows whatever the record holds, so the status is not read.
    Command::Execute("DispatchShip", *mission);
    KCache::OurProfile().Updated();
    // The slots are rebuilt before the report opens, so the tab behind it already shows the
    // mission's new state.
    if (harbor)
        harbor->UpdateState();
    // config is a local copy, so the pointer passed here is good only until this function returns.
    if (auto* report = Open<FactoryHarborReportPanel>(engine, reportTemplate); report && harbor)
        report->SetData(*harbor, &config, index);
}

void FactoryHarborShipEquipPanel::Update() {
    if (!sendShipButton)
        return;
    Engine::Ref<FactoryHarborShipEquipPanel> self(this);
    FactoryTutorial::TryPoint("A_SendShip", processedTutorialIndex, sendShipButton->GetGameObject(), [self] {
        if (self)
            self->OpenReportPanel(false);
    });
}

// --- the card picker ---

void FactoryHarborSelectBoostCardPanel::OnEnable() {
    if (!gridOfCards)
        return;
    // Emptied on each enabling, so that opening the picker again does not double the tiles. If the
    // profile has no items, the grid stays empty.
    for (std::size_t i = gridOfCards->ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&gridOfCards->ChildAt(i));
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->items)
        return;
    for (const CxShared::Item& item : *profile->items) {
        if (item.weaponType == WeaponType::Base || item.weaponType == WeaponType::BaseTower)
            continue;
        Engine::Ref<Engine::GameObject> tile = GetEngine().Instantiate(cardObject.address, gridOfCards.Get());
        if (!tile)
            continue;
        // The tile refers to the picker, not to the equip screen. The picker's own handler is read
        // only on a tap, so SetHandler may run after the tiles have been built.
        if (auto* card = tile->GetComponent<FactoryHarborBoostCard>())
            card->SetHandler(*this, item.weaponType);
        if (auto* face = tile->GetComponent<HarborBoostSlot>())
            face->SetHarborBoost(item.weaponType);
    }
}

void FactoryHarborSelectBoostCardPanel::CardClicked(WeaponType type) {
    // The Ref is copied before the close because the picker's own member may be gone afterwards.
    // If the equip screen has disappeared, the card is dropped.
    Engine::Ref<FactoryHarborShipEquipPanel> equip = handler;
    CloseScreenOf(*this);
    if (equip)
        equip->BoostCardSelected(type);
}

void FactoryHarborBoostCard::SetHandler(FactoryHarborSelectBoostCardPanel& picker, WeaponType cardType) {
    handler = Engine::Ref<FactoryHarborSelectBoostCardPanel>(&picker);
    type = cardType;
}

void FactoryHarborBoostCard::OnClick() {
    if (handler)
        handler->CardClicked(type);
}

}  // namespace Korvane::CxClient
