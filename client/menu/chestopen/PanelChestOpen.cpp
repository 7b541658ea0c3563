/*
 * Runs the reveal as a chain of timed routines and taps. Init sets up the chest model and starts
 * two routines: one closes the screen if no rewards arrive in time, the other waits for Fill and
 * then shows the first page. From there showACard picks the next step from shownRewardsCount, and
 * showAStep builds it after a delay, with taps ignored until then. With three rewards the counter
 * stands at 0, 1 and 2 for the single pages, at 3 for the grid of all three, and a tap at 4 closes
 * the screen.
 */
#include "client/menu/chestopen/PanelChestOpen.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/chestopen/UnitCardRewardPage.h"
#include "client/menu/chests/ChestTemplates.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/WaitingOverlay.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Graphic.h"
#include "shared/model/config/GameParam.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI {

using CxShared::ChestType;
using CxShared::RewardItem;
using CxShared::RewardType;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "PanelChestOpen";

void DimMenuMusic(bool active) {
    if (MusicPlayer* music = MusicPlayer::instance())
        music->dimMenuMusic(active);
}

// The cast of a missing service stays null, so without a container or an active overlay this does
// nothing.
void CloseWaitingOverlay() {
    auto* elements = dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
    if (elements && elements->IsElementActivated<WaitingOverlay>()) {
        if (WaitingOverlay* overlay = elements->GetElement<WaitingOverlay>())
            overlay->Close(false);
    }
}

// The sprite's own name: its address after the last "/".
std::string SpriteName(const SpriteReference& sprite) {
    // "A/B/SP_X" gives "SP_X"; an address without a slash is its own name.
    const std::size_t slash = sprite.address.rfind('/');
    return slash == std::string::npos ? sprite.address : sprite.address.substr(slash + 1);
}

}  // namespace

void PanelChestOpen::OnSingletonAwake() {
    if (!selfUiComponent)
        selfUiComponent = GetComponent<UIComponent>();
    if (UIComponent* screen = selfUiComponent.Get()) {
        // The handler holds a Ref instead of this, so it can tell when the panel is gone and do
        // nothing.
        Engine::Ref<PanelChestOpen> self(this);
        closed_ = screen->OnClose.Subscribe([self](UIComponent&) {
            PanelChestOpen* panel = self.Get();
            if (!panel)
                return;
            // A closing screen is no longer the open one: an answer after this opens a new one.
            panel->closing_ = true;
            // Only this panel's own registration is cleared; a newer instance stays registered.
            if (_instance.Get() == panel)
                _instance.Reset();
        });
    }
}

void PanelChestOpen::OnSingletonDestroy() {
    if (UIComponent* screen = selfUiComponent.Get())
        screen->OnClose.Unsubscribe(closed_);
}

void PanelChestOpen::Init(ChestType chestType) {
    DimMenuMusic(false);
    _gridCounter = 0;
    shownRewardsCount = 0;
    // The old model goes before the new one is made, so a repeated Init does not leave two under
    // the socket.
    if (Chest* old = _chest.Get())
        GetEngine().DestroyImmediate(&old->GetGameObject());
    _chest = nullptr;
    // The enum value is the index into _chestTemplates. A value outside the list logs an error and
    // leaves _chest null, which each later use of the model checks for.
    const int index = static_cast<int>(chestType);
    if (index >= 0 && static_cast<std::size_t>(index) < _chestTemplates.size())
        _chest = RewardScreenTools::InstantiateUnder<Chest>(GetEngine(), _chestTemplates[index].address,
                                                            _chestSocket.Get());
    else
        Utility::Log::Error("No chest model for " + CxShared::EnumText(chestType), kSection);
    // The model wears the picture of the chest being opened.
    if (Chest* chest = _chest.Get())
        if (auto* image = chest->GetGameObject().GetComponent<Engine::UiImage>();
            image && UI::ChestArt(chestType)) {
            image->SetSprite(UI::ChestArt(chestType));
            image->SetColor(Engine::Color::White());
        }
    CloseWaitingOverlay();

    const bool keys =
        chestType == ChestType::Bronze || chestType == ChestType::Giant || chestType == ChestType::Tutorial;
    if (Engine::GameObject* object = consumedKeysObject.Get())
        object->SetActive(keys);
    const auto& param = KCache::GameParam().Value();
    // A chest type the configuration lacks (a shop or prize chest) costs no keys to show.
    const CxShared::ChestConfig* config =
        param ? CxShared::GameParamEx::GetConfig(*param, chestType) : nullptr;
    // A found config implies that param is set, so the price call may dereference it.
    const std::string price =
        std::to_string(config ? CxShared::GameParamEx::GetChestPriceToUnlockOrBuy(*param, chestType) : 0);
    for (Engine::UiText* text : {KeysCount.Get(), KeysCountEn.Get()})
        if (text)
            text->SetText(price);

    // Taps stay off until showAStep has built the first page.
    clickEnabled = false;
    // Both routines run side by side: the first is the time limit for the answer, the second waits
    // for it without a limit of its own.
    StartRoutine(WaitingForFill());
    StartRoutine(showFirstCard(FirstDelay));
}

Engine::Routine PanelChestOpen::WaitingForFill() {
    co_await Engine::WaitForSeconds{kFillWaitSeconds};
    // The check is made once, when the wait ends. It asks only whether Fill has run, so rewards
    // that came after 4 s keep the screen open even though their first page is still to come.
    if (!_rewards) {
        Utility::Log::Warn("No rewards arrived; the chest screen closes", kSection);
        if (UIComponent* screen = selfUiComponent.Get())
            screen->Close();
    }
}

// Keeps a copy of the list, which is what ends the wait in showFirstCard. An empty list counts as
// filled too: the screen then goes straight to an empty grid and the next tap closes it.
void PanelChestOpen::Fill(const std::vector<RewardItem>& rewards) {
    _rewards = rewards;
    std::string line = "ChestRewards:";
    for (const RewardItem& r : rewards)
        line += fmt::format("\n{0}        {1} : {2}", CxShared::EnumText(r.rewardType), r.id, r.amount);
    Utility::Log::Print(line, kSection);
    DailyTaskListener::Report(CxShared::DailyTaskType::OpenChest);
}

Engine::Routine PanelChestOpen::showFirstCard(float time) {
    co_await Engine::WaitUntil{[this] { return Filled(); }};
    if (Chest* chest = _chest.Get()) {
        chest->SetRemainingCardCount(RewardCount());
        chest->Filled();
    }
    // FirstDelay counts from the moment the rewards are there, not from Init, so the chest has its
    // full time after Filled however late the answer comes.
    co_await Engine::WaitForSeconds{time};
    showACard();
}

// Sends off the page on show and starts the next step. The counter is raised at the end, so within
// this method it is the index of the reward to show next.
void PanelChestOpen::showACard() {
    clickEnabled = false;
    if (Engine::GameObject* single = rewardsContainerSingle.Get()) {
        for (std::size_t i = 0; i < single->ChildCount(); ++i) {
            UnitCardRewardPage* page = single->ChildAt(i).GetComponent<UnitCardRewardPage>();
            // A page sent off earlier remains a child until its delayed destruction, so it is
            // skipped rather than sent off twice.
            if (!page || page->leaving)
                continue;
            page->leaving = true;
            // The trigger has to come before SetActive(false), because SetAnimTrigger passes over
            // animators that are not active.
            page->SetAnimTrigger(UnitCardRewardPage::kFadeOut);
            // The fade has no clip to play: the page goes out of sight at once rather than lying
            // under the next one until it is destroyed.
            page->GetGameObject().SetActive(false);
            GetEngine().Destroy(&page->GetGameObject(), kPageLeaveSeconds);
        }
    }
    const int count = RewardCount();
    // The reward about to come out is still counted: three rewards give 3, 2, 1 and then 0 for the
    // grid. The lower bound keeps the number from going negative once the counter has passed the
    // count.
    if (Chest* chest = _chest.Get())
        chest->SetRemainingCardCount(std::max(count - shownRewardsCount, 0));
    if (shownRewardsCount < count) {
        StartRoutine(showAStep(BetweenCardDelay, shownRewardsCount));
        if (Engine::AudioSource* audio = cardOutAudio.Get())
            audio->Play();
    } else if (shownRewardsCount == count) {
        // An index of -1 asks showAStep for the grid of all rewards.
        StartRoutine(showAStep(BetweenCardDelay, -1));
    } else {
        loadMenuScene();
    }
    shownRewardsCount += 1;
}

// Builds the page of reward cnt, or every page when cnt is -1, and then lets taps through again.
Engine::Routine PanelChestOpen::showAStep(float time, int cnt) {
    co_await Engine::WaitForSeconds{time};
    const bool grid = cnt == -1;
    Engine::GameObject* parent = grid ? rewardsContainerGrid.Get() : rewardsContainerSingle.Get();
    const std::vector<RewardItem> rewards = _rewards.value_or(std::vector<RewardItem>{});
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (grid || static_cast<int>(i) == cnt)
            BuildPage(rewards[i], parent, grid);
    }
    // Taps are open before the grid pages have all made their entrance, so a tap during the
    // entrance already closes the screen.
    clickEnabled = true;
    if (grid)
        StartRoutine(_showGridsOneByOne());
}

// Returns null for an index beyond cardTemplates, after logging it, so callers must check the
// result before filling the page.
UnitCardRewardPage* PanelChestOpen::MakePage(std::size_t templateIndex, Engine::GameObject* parent,
                                             bool grid) {
    if (templateIndex >= cardTemplates.size()) {
        Utility::Log::Error("No reward page template " + std::to_string(templateIndex), kSection);
        return nullptr;
    }
    auto* page = RewardScreenTools::InstantiateUnder<UnitCardRewardPage>(
        GetEngine(), cardTemplates[templateIndex].address, parent);
    // Grid pages are all built at once but start hidden; _showGridsOneByOne brings them in one
    // after another.
    if (page && grid)
        page->SetAnimTrigger(UnitCardRewardPage::kHide);
    return page;
}

// Coins and gems are handled first, because they have no item configuration; for any other reward
// type the id is looked up as a WeaponType.
void PanelChestOpen::BuildPage(const RewardItem& reward, Engine::GameObject* parent, bool grid) {
    if (reward.rewardType == RewardType::Coin || reward.rewardType == RewardType::Gem) {
        const bool coin = reward.rewardType == RewardType::Coin;
        UnitCardRewardPage* page = MakePage(0, parent, grid);
        if (!page)
            return;
        page->SetX(reward.amount);
        // The currency map is used only when there is no _cardSprites collection; otherwise, or
        // when the map is missing too, the picture is searched by name.
        page->SetSprite(
            !_cardSprites && currencySprites
                ? currencySprites->GetValue(coin ? CxShared::ShopCurrency::Coin : CxShared::ShopCurrency::Gem)
                : FindSprite(coin ? "SP_Portrait_Coin" : "SP_Portrait_Gem"));
        page->SetTitle(coin ? "UI/UIE_Coin_Text" : "UI/UIE_Gem_Text");
        page->SetRarity(CxShared::RarityType::Common);
        return;
    }
    const auto& param = KCache::GameParam().Value();
    const CxShared::ItemConfig* config = nullptr;
    // An exception from the lookup is treated like a missing configuration, so one unknown id
    // costs its own page and not the rest of the routine.
    try {
        if (param)
            config = &CxShared::GameParamEx::GetConfig(*param, static_cast<CxShared::WeaponType>(reward.id));
    } catch (const std::exception&) {
        config = nullptr;
    }
    if (!config) {
        // A reward the configuration does not know gets no page rather than ending the screen.
        Utility::Log::Error("No item configuration for reward id " + std::to_string(reward.id), kSection);
        return;
    }
    const int rarity = static_cast<int>(config->rarityType);
    // Rarity values start at 1 while the templates start at 0, so rarity 3 takes entry 2. Values
    // below 1 fall back to entry 0, and values too high are refused by MakePage.
    UnitCardRewardPage* page = MakePage(rarity >= 1 ? static_cast<std::size_t>(rarity - 1) : 0, parent, grid);
    if (!page)
        return;
    const std::string name = config->name.value_or("");
    page->SetX(reward.amount);
    // The search drops the first four characters of the name: "ABC_Bow" looks for
    // "SP_Portrait_Cards_Bow". The length check matters because substr(4) throws on a name shorter
    // than four.
    page->SetSprite(
        !_cardSprites && cardPortraits
            ? cardPortraits->GetValue(static_cast<CxShared::WeaponType>(reward.id))
            : FindSprite("SP_Portrait_Cards_" + (name.size() > 4 ? name.substr(4) : std::string())));
    page->SetTitle("Items/" + name + "_Name");
    page->SetRarity(config->rarityType);
    if (reward.isNew)
        page->SetNewCardRibbon();
}

// Matches any sprite whose own name contains the text, and the first in collection order wins.
// Without a match the result is an empty reference and a warning, and the page is still shown.
SpriteReference PanelChestOpen::FindSprite(const std::string& text) const {
    if (_cardSprites) {
        for (const SpriteReference& sprite : _cardSprites->Sprites)
            if (SpriteName(sprite).find(text) != std::string::npos)
                return sprite;
    }
    Utility::Log::Warn("No sprite named like " + text, kSection);
    return {};
}

// Triggers the entrance of one grid page per BetweenCardGridDelay; at 0.2 s the fifth page enters
// 0.8 s after the first. The container and its child count are read anew each round, since either
// may change during the wait.
Engine::Routine PanelChestOpen::_showGridsOneByOne() {
    while (true) {
        Engine::GameObject* grid = rewardsContainerGrid.Get();
        if (!grid || _gridCounter >= static_cast<int>(grid->ChildCount()))
            break;
        if (auto* page =
                grid->ChildAt(static_cast<std::size_t>(_gridCounter)).GetComponent<UnitCardRewardPage>())
            page->SetAnimTrigger(UnitCardRewardPage::kGridEntrance);
        _gridCounter += 1;
        co_await Engine::WaitForSeconds{BetweenCardGridDelay};
    }
}

// The counter already includes the page on show, so equality means that the last single page is up
// and this tap leads to the grid.
void PanelChestOpen::panelClicked() {
    if (!clickEnabled)
        return;
    const int count = RewardCount();
    if (shownRewardsCount < count) {
        if (Chest* chest = _chest.Get())
            chest->Jump();
        showACard();
    } else if (shownRewardsCount == count) {
        if (Chest* chest = _chest.Get())
            chest->ScaleDown();
        showACard();
    } else {
        loadMenuScene();
        DimMenuMusic(true);
    }
}

// Loads no scene itself: it moves a running tutorial on, while the screen is still open, and then
// closes the screen.
void PanelChestOpen::loadMenuScene() {
    if (_tutorialHandler && _tutorialHandler->IsInTutorial())
        _tutorialHandler->MoveNext(this);
    if (UIComponent* screen = selfUiComponent.Get())
        screen->Close();
}

}  // namespace Korvane::CxClient::UI
