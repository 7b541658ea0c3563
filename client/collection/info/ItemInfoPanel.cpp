/*
 * Shows one card from the cached profile and configuration and runs its upgrade. Init goes through
 * SetItem, which builds the card's item, and Fill, which hands it to the data setter.
 * UpgradeRequest checks cards and coins, Upgrade sends the command, and
 * OnUpgradeWeaponResponseReceived rebuilds the item, tells the opener and opens the result
 * screens. The XP and level from before the command are kept in _previousXP and _previousLvl until
 * those screens have been given their figures.
 */
#include "client/collection/info/ItemInfoPanel.h"

#include <cmath>

#include "client/app/Command.h"
#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/CollectionLinks.h"
#include "client/collection/info/UpgradePrice.h"
#include "client/collection/upgrade/UpgradeResultScreens.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

using CxShared::CommandStatusCode;
using CxShared::PlayerProfileEx;
using Utility::Cache::KCache;

namespace {

UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}

bool Succeeded(const CxShared::CommandResponse& response) {
    return response.Status == CommandStatusCode::Succeeded;
}

// The level-up figures of the cached records' level now.
void ShowLevelUp(IUpgradeResultScreens& results) {
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    if (!profile || !param || !param->items)
        return;
    // The configuration list is indexed by the weapon type's number. If it is too short for the
    // base tower, the damage counts as 0 and so do both damage figures.
    const auto baseTower = static_cast<std::size_t>(CxShared::WeaponType::BaseTower);
    const float damage = baseTower < param->items->size() ? (*param->items)[baseTower].deviceDamage : 0.0f;
    results.ShowPlayerLevelUp(
        ItemInfoPanel::LevelUpFigures(PlayerProfileEx::CalLevel(*profile, *param), damage));
}

}  // namespace

// Null when the template or its panel cannot be had. Init runs only after the screen has been
// opened.
ItemInfoPanel* ItemInfoPanel::Open(Engine::GameEngine& engine, WeaponType type, OnItemUpdated onItemUpdated) {
    UIComponent* screen = UIComponent::LoadTemplate(engine, kTemplateAddress);
    ItemInfoPanel* panel = screen ? screen->OpenAndGet<ItemInfoPanel>() : nullptr;
    if (panel)
        panel->Init(type, std::move(onItemUpdated));
    return panel;
}

// Uses the one-argument Init, so there is no update callback and the panel is filled without
// upgrade even for a card the player owns.
ItemInfoPanel* ItemInfoPanel::OpenWithoutUpgrade(Engine::GameEngine& engine, WeaponType type) {
    UIComponent* screen = UIComponent::LoadTemplate(engine, kTemplateAddress);
    ItemInfoPanel* panel = screen ? screen->OpenAndGet<ItemInfoPanel>() : nullptr;
    if (panel)
        panel->Init(type);
    return panel;
}

std::shared_ptr<IUpgradeResultScreens> ItemInfoPanel::DefaultResultScreens() {
    return std::make_shared<UpgradeResultScreens>();
}

void ItemInfoPanel::SetSpriteSource(UI::ISpriteSource* source) {
    if (dataSetter)
        dataSetter->SetSpriteSource(source);
}

// Values grow by 10% a level, and each increase is the new value minus the old. Level 3 with a
// base tower damage of 50 gives factors 1.1 and 1.21: health 1100 plus 110, damage 11000 plus
// 1100.
UIDataPanelUpgradePlayerXP ItemInfoPanel::LevelUpFigures(int level, float baseTowerDamage) {
    const float before = std::pow(1.1f, static_cast<float>(level - 2));
    const float after = std::pow(1.1f, static_cast<float>(level - 1));
    UIDataPanelUpgradePlayerXP data;
    data.PlayerLvl = level;
    data.BaseHealthBeforeUpgrade = 1000.0f * before;
    data.BaseHealthIncreased = 1000.0f * after - data.BaseHealthBeforeUpgrade;
    data.BaseDamageBeforeUpgrade = 2.0f * (100.0f * (before * baseTowerDamage));
    data.BaseDamageIncreased = 2.0f * (100.0f * (after * baseTowerDamage)) - data.BaseDamageBeforeUpgrade;
    return data;
}

bool ItemInfoPanel::Load(WeaponType type) {
    const auto& param = KCache::GameParam().Value();
    const int k = static_cast<int>(type);
    if (!param || !param->items || k < 0 || k >= static_cast<int>(param->items->size())) {
        GetEngine().Log().Error("No configuration of the card " + std::to_string(k) +
                                " for its information panel");
        return false;
    }
    // The display is rebuilt only when the cache holds another tree. Comparing addresses is
    // enough, because the old display keeps its tree alive and a new one cannot take the same
    // address.
    if (!display_ || &display_->Param() != param.get()) {
        Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
        display_ = std::make_unique<ItemDisplay>(param, presentation ? &presentation->Texts() : nullptr);
    }
    // Points into the display's tree, so it has to be set again whenever display_ is replaced.
    _config = &display_->Param().GetItemConfig(type);
    return true;
}

// Returns whether the player owns the card, which Init uses as the upgrade flag. False also means
// a failed Load, and then the previous item is left as it was.
bool ItemInfoPanel::SetItem(WeaponType type) {
    if (!Load(type))
        return false;
    const auto& profile = KCache::OurProfile().Value();
    const CxShared::Item* owned =
        profile ? PlayerProfileEx::FindItem(std::as_const(*profile), type) : nullptr;
    CxShared::Item item;
    if (owned != nullptr) {
        item = *owned;
    } else {
        item.weaponType = type;
        item.cardAmount = 0;
        // A card not owned is shown with no copies, at the lowest level its rarity allows.
        item.level = _config->GetMinimumLevelBasedOnRarity();
    }
    _itemController = display_->Make(item);
    return owned != nullptr;
}

void ItemInfoPanel::Fill(bool withUpgrade) {
    // After a failed first Load there is no item or configuration, and nothing is filled.
    if (dataSetter && _itemController && _config)
        dataSetter->Init(*display_, *_itemController, *_config, withUpgrade);
}

void ItemInfoPanel::Init(WeaponType type, OnItemUpdated onItemUpdated) {
    _onItemUpdated = std::move(onItemUpdated);
    const bool withUpgrade = SetItem(type);
    Fill(withUpgrade);
    if (floatingMessage)
        floatingMessage->Hide();
}

void ItemInfoPanel::Init(WeaponType type) {
    _onItemUpdated = nullptr;
    SetItem(type);
    Fill(false);
    if (floatingMessage)
        floatingMessage->Hide();
}

// Cards are checked before coins. At a price of 5 cards and 400 coins, 4 cards bring the floating
// message whatever the coins, 5 cards with 399 coins bring the dialog, and 5 with 400 upgrade.
void ItemInfoPanel::UpgradeRequest() {
    const auto& profile = KCache::OurProfile().Value();
    if (!_itemController || !_config || !profile || !display_)
        return;
    const std::optional<UpgradePrice> price =
        UpgradePriceAt(display_->Param(), _config->rarityType, _itemController->level);
    if (!price)
        return;  // the last level: the button shows "NotEnoughCard" and nothing is run
    if (_itemController->cardAmount < price->cards) {
        if (floatingMessage)
            floatingMessage->Show(Engine::LocalizedString{kCardNotEnoughTerm}, Tools::MessageShowSpeed::Slow);
        if (audioSource && upgradeErrorSound)
            audioSource->PlayOneShot(upgradeErrorSound);
        return;
    }
    if (profile->coin >= price->coins) {
        Upgrade();
        return;
    }
    UI::IUIElementContainer* elements = Elements();
    UI::DialogText* dialog = elements ? elements->GetElement<UI::DialogText>() : nullptr;
    if (dialog == nullptr)
        return;  // logged by the element manager
    UIDataDialogText data;
    data.LocKeyDialog = kCoinNotEnoughTerm;
    data.IsError = true;
    data.LocKeyFirstBtnTxt = kOkTerm;
    Engine::Ref<UI::DialogText> shown(dialog);
    // The callback captures the dialog and the shop opener but not the panel, so it does not
    // depend on the panel still being there when the button is tapped.
    data.OnClickFirstBtn = [shown, shop = shop_](const std::any&) {
        if (UI::DialogText* d = shown.Get()) {
            if (UI::IUIElementContainer* c = Elements())
                c->CloseElement(*d, true);
        }
        // The panel's own opener comes first; the installed one is looked up at the tap, not when
        // the dialog is shown.
        if (IShopOpener* opener = shop ? shop.get() : Collection::InstalledShopOpener())
            opener->OpenShop();
        else
            Utility::Log::Error("No shop opener is installed", "ItemInfoPanel");
    };
    dialog->ShowDialog(data);
}

void ItemInfoPanel::Upgrade() {
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    if (!_itemController || !profile || !param)
        return;
    // Both must be read before the command runs, since the gain is worked out afterwards as a
    // difference: 120 XP before and 150 after give 30.
    _previousXP = profile->xp;
    _previousLvl = PlayerProfileEx::CalLevel(*profile, *param);
    const WeaponType type = _itemController->weaponType;
    bool succeeded = false;
    if (tutorialHandler && tutorialHandler->IsInTutorial()) {
        // In the tutorial the upgrade and the step go out together, and one failed response makes
        // the whole upgrade count as failed.
        CommandBatch batch;
        batch.Add("UpgradeCard", type).Add("UpdateTutorialStep", tutorialHandler->CurrentTutStep());
        const std::vector<CxShared::CommandResponse> responses = Command::ExecuteBatch(batch);
        succeeded = std::all_of(responses.begin(), responses.end(), Succeeded);
    } else {
        succeeded = Succeeded(Command::Execute("UpgradeCard", type));
    }
    if (!succeeded) {
        // -1 means that no upgrade is under way; a failure leaves the panel's card as shown.
        _previousXP = _previousLvl = -1;
        return;
    }
    OnUpgradeWeaponResponseReceived();
    DailyTaskListener::Report(CxShared::DailyTaskType::UpgradeCard);
}

void ItemInfoPanel::OnUpgradeWeaponResponseReceived() {
    if (!_itemController)
        return;
    // Copied out first because SetItem replaces the controller it is read from.
    const WeaponType type = _itemController->weaponType;
    // The item was built from a copy of the card, so the new level and card count appear only
    // after it is made again.
    SetItem(type);
    Fill(true);
    if (_onItemUpdated)
        _onItemUpdated(type);
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    UIComponent* page = UIComponent::LoadTemplate(GetEngine(), upgradePage);
    UIComponent* screen = page ? page->OpenAndGet() : nullptr;
    if (screen && profile && param && _itemController) {
        results_->ShowUpgradePanel(*screen, *_itemController, profile->xp - _previousXP, _previousLvl);
        // The player's level-up panel waits until the card's result screen closes, and is skipped
        // when the level has not risen.
        if (PlayerProfileEx::CalLevel(*profile, *param) > _previousLvl) {
            Engine::Ref<ItemInfoPanel> self(this);
            auto results = results_;
            // The handler needs its own subscription id, which is known only once Subscribe has
            // returned; the shared holder lets it be filled in afterwards.
            auto token = std::make_shared<Engine::SubscriptionId>(0);
            *token = screen->OnClose.Subscribe([self, results, token](UIComponent& closed) {
                // Makes the handler run for one close only.
                closed.OnClose.Unsubscribe(*token);
                // If the information panel is gone by then, the figures are still shown through
                // the captured result screens.
                if (ItemInfoPanel* panel = self.Get())
                    panel->OpenLevelUpPanel(closed);
                else
                    ShowLevelUp(*results);
            });
        }
    }
    // Cleared even when the result page could not be opened.
    _previousXP = -1;
    _previousLvl = -1;
}

void ItemInfoPanel::OpenLevelUpPanel(UIComponent& /*panel*/) {
    ShowLevelUp(*results_);
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
