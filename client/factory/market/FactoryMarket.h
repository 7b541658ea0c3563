#pragma once
// The market tab: the record's market slots, shown as the craft lines are, and the price list of
// raw materials that the server sends on request (route BourseConfig). Trading is not open: no
// command or route buys or sells yet, so the market's slot buttons and its verify run nothing
// and show the tab's "trading unavailable" message instead of acting on the craft lines.

#include <functional>
#include <optional>
#include <vector>

#include "client/factory/FactoryMaps.h"
#include "client/factory/craft/FactoryCraft.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/factory/BourseConfigDTO.h"
#include "shared/model/factory/PartCraftProcess.h"

namespace Korvane::CxClient {

class FactoryMarketSelectionPanel;

class FactoryMarket : public FactoryCraft {
public:
    static constexpr const char* kTradingUnavailable = "UI/Factory/Market/TradingUnavailable";

    TemplateReference marketSelectionPanel;  // the price list's screen template
    Engine::LocalizedString tradingUnavailable{kTradingUnavailable};

    void SetOpenSelectionPanel() override;
    void SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry) override;
    void ClaimCraftedPart(int index) override;
    void SkipTime(int index) override;
    void UnlockedItemClicked(int index) override;
    void Update() override {}  // the factory's tutorial has no market step

protected:
    const std::vector<CxShared::PartCraftProcess>* CachedLines() const override;
};

class FactoryMarketItemSelection : public Engine::Component {
public:
    TemplateReference verifyPanel;
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> remainingTime, amountGradient1;

    void SetData(FactoryMarketSelectionPanel& panel, const CxShared::PartCraftProcessSelectPanelDTO& entry,
                 const FactoryItem& item);
    void OnClick();
    const CxShared::PartCraftProcessSelectPanelDTO& ItemData() const { return itemData; }

private:
    Engine::Ref<FactoryMarketSelectionPanel> handler;
    CxShared::PartCraftProcessSelectPanelDTO itemData;
    FactoryItem itm;
};

class FactoryMarketSelectionVerifyPanel : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> amountGradient1, remainingTime, availableGradient1;
    std::vector<Engine::Ref<Engine::GameObject>> activeStateObjects, deactiveStateObjects;

    void SetData(FactoryMarketSelectionPanel& panel, const CxShared::PartCraftProcessSelectPanelDTO& entry,
                 const FactoryItem& item);
    void VerifyClicked();

private:
    Engine::Ref<FactoryMarketSelectionPanel> handler;
    CxShared::PartCraftProcessSelectPanelDTO itemData;
};

class FactoryMarketSelectionPanel : public Engine::Component {
public:
    static constexpr int kListedAmount = 10;

    const SOFactoryItemsMap* sOFactoryItemsMap = nullptr;
    Engine::Ref<Engine::GameObject> selectionGrid;
    TemplateReference itemSelectTemplate, itemSelectTemplateDeactive;

    // The live list, null when there is none.
    static FactoryMarketSelectionPanel* instance();
    // The price list reply: fills the live list; dropped when none is shown.
    static void OnConfigRecieved(const CxShared::BourseConfigDTO& config);
    // The entries of a price list: every material without a second ingredient but the
    // blueprints, `amountGradient1` the count the overall price buys at the listed price (0 and
    // the inactive look when the list has no usable price for it), `amount` 10.
    static std::vector<CxShared::PartCraftProcessSelectPanelDTO> PriceEntries(
        const CxShared::BourseConfigDTO& config);

    void InitPrices(const CxShared::BourseConfigDTO& config);
    void SetItemInActiveSlot(const CxShared::PartCraftProcessSelectPanelDTO& entry);
    void SetHandler(FactoryMarket& tab) { handler = Engine::Ref<FactoryCraft>(&tab); }
    FactoryMarket* Handler() const { return dynamic_cast<FactoryMarket*>(handler.Get()); }
    const std::optional<CxShared::BourseConfigDTO>& Config() const { return config; }

    // How every list's price request leaves; empty: the request sender (tests give their own).
    static void SetRequestSender(std::function<void()> send);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Clear();
    Engine::Ref<FactoryCraft> handler;
    std::optional<CxShared::BourseConfigDTO> config;
};

}  // namespace Korvane::CxClient
