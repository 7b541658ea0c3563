/*
 * Shows the market's price list and an amount panel for a picked material, while the trading
 * actions themselves only answer with a floating message. The tab opens the list and makes itself
 * its handler; enabling the list requests the prices, and the answer comes back through a static
 * method that finds the list by its registered instance. The answer is then joined with the cached
 * recipes into entries, one tile each. A confirmed pick travels from the amount panel through the
 * list to the tab.
 */
#include "client/factory/market/FactoryMarket.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/factory/FactoryScreenTools.h"
#include "client/factory/FactoryScreens.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/net/NetReqHandler.h"
#include "client/ui/screens/UIComponent.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/rules/FactoryRules.h"

namespace Korvane::CxClient {

using CxShared::PartType;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

// One reference shared by all lists: the last one to awake is the one that receives the prices.
Engine::Ref<FactoryMarketSelectionPanel>& Instance() {
    static Engine::Ref<FactoryMarketSelectionPanel> live;
    return live;
}

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

// Empty unless SetRequestSender filled it; when filled, it takes the place of the network request.
std::function<void()>& Sender() {
    static std::function<void()> send;
    return send;
}

// Without a factory host the message is dropped.
void Unavailable(const Engine::LocalizedString& message) {
    if (IFactoryHost* factory = FactoryHost())
        factory->ShowFloatingMessage(message);
}

}  // namespace

// --- the tab ---

const std::vector<CxShared::PartCraftProcess>* FactoryMarket::CachedLines() const {
    // Null means there is no record to read; a record with no lines gives a pointer to an empty
    // vector.
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->factoryStatus || !profile->factoryStatus->marketProcesses)
        return nullptr;
    return &*profile->factoryStatus->marketProcesses;
}

void FactoryMarket::SetOpenSelectionPanel() {
    UIComponent* screen = marketSelectionPanel.address.empty()
                              ? nullptr
                              : UIComponent::LoadTemplate(GetEngine(), marketSelectionPanel.address);
    // The list sends a pick back through this handler. A missing address, template or list
    // component ends the call quietly.
    if (auto* list = screen ? screen->OpenAndGet<FactoryMarketSelectionPanel>() : nullptr)
        list->SetHandler(*this);
}

// The four trading actions ignore their arguments and change no state.
void FactoryMarket::SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO&) {
    Unavailable(tradingUnavailable);
}
void FactoryMarket::ClaimCraftedPart(int) {
    Unavailable(tradingUnavailable);
}
void FactoryMarket::SkipTime(int) {
    Unavailable(tradingUnavailable);
}
void FactoryMarket::UnlockedItemClicked(int) {
    Unavailable(tradingUnavailable);
}

// --- the price list ---

FactoryMarketSelectionPanel* FactoryMarketSelectionPanel::instance() {
    return Instance().Get();
}

void FactoryMarketSelectionPanel::Awake() {
    Instance() = Engine::Ref<FactoryMarketSelectionPanel>(this);
}

// The sender must not deliver the prices within its own call, because OnEnable clears the grid
// after it returns.
void FactoryMarketSelectionPanel::SetRequestSender(std::function<void()> send) {
    Sender() = std::move(send);
}

void FactoryMarketSelectionPanel::OnDestroy() {
    // A list that a newer one has replaced must not wipe the newer one's registration when it is
    // destroyed.
    if (Instance().Get() == this)
        Instance() = nullptr;
}

void FactoryMarketSelectionPanel::OnEnable() {
    // A template's dormant copy never asks.
    if (UIComponent* screen = GetComponent<UIComponent>(); screen && screen->IsTemplate())
        return;
    // The request body of the price list is an empty price list.
    if (Sender())
        Sender()();
    else
        NetReqHandler::sendRequestToServer(CxShared::BourseConfigResponse{},
                                           CxShared::ServerRoutes::BourseConfig);
    // Removes the tiles of the last showing, so old prices are not on view while the answer is
    // awaited.
    Clear();
}

void FactoryMarketSelectionPanel::Clear() {
    if (!selectionGrid)
        return;
    // Runs from the back because each destroyed child leaves the grid at once and would shift
    // those behind it. The test comes before the decrement, so the last pass has i = 0 and an
    // empty grid is never entered.
    for (std::size_t i = selectionGrid->ChildCount(); i-- > 0;)
        GetEngine().DestroyImmediate(&selectionGrid->ChildAt(i));
}

void FactoryMarketSelectionPanel::OnConfigRecieved(const CxShared::BourseConfigDTO& config) {
    // Prices that arrive when no list is registered are dropped.
    if (FactoryMarketSelectionPanel* list = instance())
        list->InitPrices(config);
}

// Walks the cached recipes and only looks the prices up, so a price without a matching recipe
// never makes an entry. The result is empty while the configuration has no recipes.
std::vector<CxShared::PartCraftProcessSelectPanelDTO> FactoryMarketSelectionPanel::PriceEntries(
    const CxShared::BourseConfigDTO& config) {
    std::vector<CxShared::PartCraftProcessSelectPanelDTO> entries;
    const auto& param = KCache::GameParam().Value();
    if (!param || !param->factoryConfig || !param->factoryConfig->partConfig)
        return entries;
    for (const CxShared::PartConfig& recipe : *param->factoryConfig->partConfig) {
        // Only recipes with AddItem as second ingredient are listed, and the two blueprint types
        // are left out even then.
        if (recipe.g2 != PartType::AddItem || recipe.t == PartType::BlueprintCraft ||
            recipe.t == PartType::BlueprintShip)
            continue;
        CxShared::PartCraftProcessSelectPanelDTO entry;
        entry.type = recipe.t;
        entry.ingredient1 = recipe.g1;
        entry.ingredient2 = recipe.g2;
        entry.amountGradient2 = recipe.aG2;
        entry.amount = kListedAmount;
        const CxShared::PartConfig* price = nullptr;
        if (config.prices)
            for (const CxShared::PartConfig& p : *config.prices)
                if (p.t == recipe.t) {
                    // The first price of a type wins; later duplicates are not looked at.
                    price = &p;
                    break;
                }
        // A material without a usable price is listed, but not offered.
        if (price == nullptr || price->aG1 <= 0) {
            // The zero amount is the mark of an entry not on offer: it sorts the entry back,
            // selects the deactive tile and switches the amount panel to its deactive objects. The
            // test on aG1 also keeps the division below from a zero divisor.
            entry.amountGradient1 = 0;
            entry.amount = 0;
        } else {
            // Clamped: a count beyond int would be an undefined conversion.
            const float count =
                std::ceil(static_cast<float>(config.BaseOverallPrice) / static_cast<float>(price->aG1));
            // The count is rounded up: an overall price of 1000 over an aG1 of 300 gives 3.33, so
            // 4. The comparison needs >= because the int maximum becomes 2147483648 as a float,
            // one more than int can hold. A negative count ends as 0.
            entry.amountGradient1 = count >= static_cast<float>(std::numeric_limits<int>::max())
                                        ? std::numeric_limits<int>::max()
                                        : static_cast<int>(std::max(count, 0.0f));
        }
        entries.push_back(entry);
    }
    // Amounts are either kListedAmount or 0, so this puts the offered materials first; the stable
    // sort keeps the recipe order within both groups.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.amount > b.amount; });
    return entries;
}

void FactoryMarketSelectionPanel::InitPrices(const CxShared::BourseConfigDTO& prices) {
    // Kept even when there is no grid to fill.
    config = prices;
    Clear();
    if (!selectionGrid)
        return;
    for (const CxShared::PartCraftProcessSelectPanelDTO& entry : PriceEntries(prices)) {
        const TemplateReference& tile = entry.amount < 1 ? itemSelectTemplateDeactive : itemSelectTemplate;
        Engine::Ref<Engine::GameObject> object = GetEngine().Instantiate(tile.address, selectionGrid.Get());
        // Without the items map the tile still gets its price, with a default FactoryItem in place
        // of the name data.
        if (auto* item = object ? object->GetComponent<FactoryMarketItemSelection>() : nullptr)
            item->SetData(*this, entry,
                          sOFactoryItemsMap ? sOFactoryItemsMap->GetValue(entry.type) : FactoryItem{});
    }
}

// Without a handler the pick is dropped.
void FactoryMarketSelectionPanel::SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry) {
    if (FactoryMarket* tab = Handler())
        tab->SetItemInActiveSlot(entry);
}

// --- an entry and the amount panel ---

void FactoryMarketItemSelection::SetData(FactoryMarketSelectionPanel& panel,
                                         const CxShared::PartCraftProcessSelectPanelDTO& entry,
                                         const FactoryItem& item) {
    handler = Engine::Ref<FactoryMarketSelectionPanel>(&panel);
    // Copied, because the entry belongs to a temporary vector of InitPrices that is gone by the
    // time of a click.
    itemData = entry;
    itm = item;
    if (title)
        title->SetTerm(item.localizationKey.TermKey);
    SetText(amountGradient1, std::to_string(entry.amountGradient1));
    SetText(remainingTime, Utilities::GetTournamentTime(entry.startTimestamp / 1000));
}

void FactoryMarketItemSelection::OnClick() {
    // The list may be gone by now, and the amount panel needs it to pass the pick on, so without
    // it nothing opens.
    FactoryMarketSelectionPanel* panel = handler.Get();
    UIComponent* screen = panel && !verifyPanel.address.empty()
                              ? UIComponent::LoadTemplate(GetEngine(), verifyPanel.address)
                              : nullptr;
    if (auto* verify = screen ? screen->OpenAndGet<FactoryMarketSelectionVerifyPanel>() : nullptr)
        verify->SetData(*panel, itemData, itm);
}

void FactoryMarketSelectionVerifyPanel::SetData(FactoryMarketSelectionPanel& panel,
                                                const CxShared::PartCraftProcessSelectPanelDTO& entry,
                                                const FactoryItem& item) {
    handler = Engine::Ref<FactoryMarketSelectionPanel>(&panel);
    itemData = entry;
    // The two object groups are opposites: an amount above 0 shows the first and hides the second,
    // 0 does the reverse.
    for (const auto& o : activeStateObjects)
        if (o)
            o->SetActive(entry.amount > 0);
    for (const auto& o : deactiveStateObjects)
        if (o)
            o->SetActive(entry.amount <= 0);
    if (title)
        title->SetTerm(item.localizationKey.TermKey);
    SetText(amountGradient1, std::to_string(entry.amountGradient1));
    const auto& param = KCache::GameParam().Value();
    const CxShared::PartConfig* recipe =
        param ? CxShared::FactoryRules::FindRecipe(*param, entry.type) : nullptr;
    // Without a configuration or a recipe the time text stays as it was.
    if (param && recipe) {
        // Milliseconds for the whole listed amount: a partValueToTime of 200 and a v of 3 make 600
        // ms apiece, times kListedAmount. The constant is used, not the entry's amount, so a
        // material without a price still shows its time.
        const float time = CxShared::FactoryRules::Constants(*param).partValueToTime *
                           static_cast<float>(recipe->v) *
                           static_cast<float>(FactoryMarketSelectionPanel::kListedAmount);
        SetText(remainingTime, Utilities::GetHarborTime(static_cast<double>(time) / 1000));
    }
    const auto& profile = KCache::OurProfile().Value();
    // With no cached record the player's coins read 0.
    SetText(availableGradient1, std::to_string(profile ? profile->coin : 0));
}

void FactoryMarketSelectionVerifyPanel::VerifyClicked() {
    if (FactoryMarketSelectionPanel* panel = handler.Get())
        panel->SetItemInActiveSlot(itemData);
    // Closes in either case, even if the list is gone and the pick went nowhere.
    CloseScreenOf(*this);
}

}  // namespace Korvane::CxClient
