/*
 * Fills the panel for one slot's chest and opens that chest. Init stores the slot, passes the
 * chest type to the timer and the preview, redraws the key bar and swaps the chest model; contents
 * and keys are read from the profile and game parameters in KCache at that moment. OpenChest
 * copies what it needs into locals, closes the panel, starts the opening screen and sends the
 * request last. The slots' refresh arrives as a callback and runs on a host component when one is
 * active, so it does not depend on the panel staying open.
 */
#include "client/menu/chests/ChestPanel.h"

#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/chests/ChestOpenOffer.h"
#include "client/menu/chests/IChestOpenScreen.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "engine/core/GameEngine.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient {

using CxShared::GameParamEx;
using CxShared::RewardType;
using Utility::Cache::KCache;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object)
        object->SetActive(on);
}
void Show(const Engine::Ref<Engine::Button>& button, bool on) {
    if (button)
        button->GetGameObject().SetActive(on);
}
}  // namespace

void UI::ChestPreviewInfo::Init(CxShared::ChestType chestType) {
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (!param || !profile)
        return;
    const CxShared::ChestConfig* config = GameParamEx::GetConfig(*param, chestType);
    // A chest type without a configuration counts as zero card kinds; the rest of the preview is
    // still filled.
    const int cards = config ? config->numCardType : 0;
    if (arena)
        arena->SetParam(arenaLocalizationParameterName,
                        std::to_string(GameParamEx::CalculateArena(*param, profile->trophy)));
    // Both amounts are used twice: zero hides the reward's row, and above zero adds one to the
    // card count below. With 3 card kinds, 50 coins and no gems, cardAmount shows 4.
    const int coins = GameParamEx::GetChestReward(*param, *profile, chestType, RewardType::Coin).amount;
    const int gems = GameParamEx::GetChestReward(*param, *profile, chestType, RewardType::Gem).amount;
    if (coinRewardObject)
        coinRewardObject->SetActive(coins > 0);
    if (gemRewardObject)
        gemRewardObject->SetActive(gems > 0);
    if (coinAmount)
        coinAmount->SetText(std::to_string(coins));
    if (gemAmount)
        gemAmount->SetText(std::to_string(gems));
    // Each coin or gem pile is one page of the opening.
    if (cardAmount)
        cardAmount->SetText(std::to_string(cards + (coins > 0 ? 1 : 0) + (gems > 0 ? 1 : 0)));
}

void ChestPanel::Awake() {
    if (!selfUiComponent)
        selfUiComponent = GetComponent<UIComponent>();
    if (Engine::Button* open = btnOpenAvailable.Get()) {
        // The handler keeps a Ref and checks it on each click instead of capturing a bare this.
        Engine::Ref<ChestPanel> self(this);
        open->OnClick.Subscribe([self] {
            if (ChestPanel* panel = self.Get())
                panel->OpenChest();
        });
    }
}

void ChestPanel::Init(CxShared::ChestType chestType, int selectedChest,
                      std::function<void()> callBackAction) {
    _chestType = chestType;
    _selectedChest = selectedChest;
    callBack = std::move(callBackAction);
    if (keyTimer)
        keyTimer->Init(chestType);
    if (previewInfo)
        previewInfo->Init(chestType);
    // Reads _chestType for the price, so it has to come after the assignment above.
    updateKeysBarChestPanel();
    if (Engine::GameObject* preview = ImageChestPreview.Get()) {
        // The previous model goes before the new one is made, so reopening the panel for another
        // chest does not stack two models.
        if (preview->ChildCount() > 0)
            GetEngine().DestroyImmediate(&preview->ChildAt(0));
        if (_chestMap) {
            for (const auto& pair : _chestMap->Map) {
                if (pair.Item1 == chestType) {
                    if (!GetEngine().Instantiate(pair.Item2.address, preview))
                        Utility::Log::Error("No chest model at \"" + pair.Item2.address + "\"", "ChestPanel");
                    break;
                }
            }
        }
    }
}

void ChestPanel::updateKeysBarChestPanel() {
    Engine::GameObject* layout = KeyLayoutChestPanelTransform.Get();
    // Cleared before the data check: without a profile or parameters the bar is left empty, not
    // showing the last chest's keys.
    RewardScreenTools::DestroyChildren(layout);
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    if (!param || !profile)
        return;
    const int keys = profile->keys;
    const ChestOpenOffer offer =
        ChestOpenOffer::For(keys, profile->gem, param->gemToKeyRatio,
                            GameParamEx::GetChestPriceToUnlockOrBuy(*param, _chestType));
    // Hidden first and shown again only when gems cover the missing keys, so a price from an
    // earlier chest cannot linger.
    Show(RequiredGem, false);
    Show(KeysNotEnough, !offer.keysSuffice);
    Show(UntilNextKey, !offer.keysSuffice);
    Show(GreenGlow, offer.keysSuffice);
    Show(RedGlow, !offer.keysSuffice);
    if (offer.gemsCover) {
        Show(RequiredGem, true);
        if (RequiredGemText)
            RequiredGemText->SetText(offer.requiredGemText);
    }
    // The two buttons share one spot and take opposite states, so exactly one is offered.
    Show(btnOpenAvailable, offer.OpenAvailable());
    Show(btnOpenLocked, !offer.OpenAvailable());
    if (!layout)
        return;
    // The tiles are new on each call, so the scale below is applied once per tile and does not
    // build up.
    const std::vector<Engine::GameObject*> tiles = KeyTiles::Build(GetEngine(), _keyBarMap, *layout, keys);
    for (std::size_t j = 0; j < tiles.size(); ++j) {
        Engine::Transform& t = tiles[j]->GetTransform();
        t.SetLocalScale(t.LocalScale() * kTileScale);
        for (std::size_t c = 0; c < tiles[j]->ChildCount(); ++c) {
            Engine::GameObject& child = tiles[j]->ChildAt(c);
            if (child.Name() == KeyTiles::kGlowChild)
                child.SetActive(KeyTiles::Glows(static_cast<int>(j), keys, offer.price));
        }
    }
}

// Static, with the callback taken by value: the coroutine owns its copy and needs nothing from the
// panel during the wait.
Engine::Routine ChestPanel::InvokeCallBack(std::function<void()> callBack) {
    co_await Engine::WaitForSeconds{kCallbackSeconds};
    if (callBack)
        callBack();
}

void ChestPanel::OpenChest() {
    const CxShared::ChestType type = _chestType;
    // The refresh is handed over before Close, while the member can still be read.
    std::function<void()> refresh = callBack;
    if (Engine::Component* host = callbackHost.Get(); host && host->IsActiveAndEnabled())
        host->StartRoutine(InvokeCallBack(std::move(refresh)));
    else if (refresh)
        refresh();

    CxShared::GiveRewardsRequest request;
    request.Reason = CxShared::RewardReason::Chest;
    CxShared::GiveRewardChestData data;
    data.Type = type;
    data.Id = _selectedChest;
    request.AddData(data);

    // Copied for the same reason: chestOpenPanel is a member and must not be read after Close.
    Engine::Ref<UIComponent> opening = chestOpenPanel;
    if (UIComponent* self = selfUiComponent.Get())
        self->Close();  // this panel may be gone from here on
    if (UIComponent* screen = opening.Get()) {
        if (UIComponent* open = screen->OpenAndGet()) {
            if (auto* chestOpen = open->GetGameObject().GetComponent<IChestOpenScreen>())
                chestOpen->Init(type);
        }
    }
    RewardRequests().SendOpenChest(request);
}

}  // namespace Korvane::CxClient
