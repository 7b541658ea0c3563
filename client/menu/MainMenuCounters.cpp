/*
 * Shows coins, gems, trophies and the next trophy-road prize, and rolls the numbers up from their
 * values before a battle. The widgets follow the cached profile while enabled.
 * MainMenuBeforeBattleDataSetter compares that profile with the cached snapshot on Start: a gain
 * shows the old value and schedules an effect, anything else goes to the setter. The setters roll
 * a widget from the snapshot's value to the profile's through SetCounter and then bring the
 * snapshot up to date, so it is the state shared by all these steps.
 */
#include "client/menu/MainMenuCounters.h"

#include <exception>

#include "client/app/cache/KCache.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SpriteSource.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/async/Routine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::MainMenu {

using CxShared::GameParamEx;
using Utility::Cache::KCache;

namespace {

// The pointer is borrowed from the cache and may not outlive a change of profile. Fetch it anew
// after a wait, as EmitCrown does, instead of keeping it across one.
const CxShared::PlayerProfile* Profile() {
    return KCache::OurProfile().Value().get();
}
const CxShared::GameParam* Param() {
    return KCache::GameParam().Value().get();
}
int Crowns(const CxShared::PlayerProfile& p) {
    return p.battlePassData ? p.battlePassData->Crown : 0;
}

}  // namespace

// Counts up in 30 steps of 0.03 s, about 0.9 s in all, and ends on the exact target. From 100 to
// 145 the step is 1.5: it shows 100, 101, 103 and so on to 143, then 145. A target equal to or
// below the start is shown at once, so losses do not roll. The callback is taken by value because
// it has to live through the waits.
Engine::Routine SetCounter(std::function<void(int)> set, int start, int target) {
    if (start >= target) {
        set(target);
        co_return;
    }
    const float step = static_cast<float>(target - start) / 30.0f;
    for (int i = 0; i < 30; ++i) {
        set(start + static_cast<int>(step * static_cast<float>(i)));
        co_await Engine::WaitForSeconds{0.03f};
    }
    set(target);
}

// --- coins and gems ---

void MainMenuCurrency::Set(int value) {
    if (Engine::UiText* text = txtValue.Get())
        text->SetText(std::to_string(value));
}

void MainMenuCurrency::SetFromProfile() {
    const CxShared::PlayerProfile* p = Profile();
    if (!p)
        return;
    // A currency other than these two leaves the text as it stands.
    if (currency == CxShared::ShopCurrency::Coin)
        Set(p->coin);
    else if (currency == CxShared::ShopCurrency::Gem)
        Set(p->gem);
}

void MainMenuCurrency::OnEnable() {
    changed_ = KCache::OurProfile().OnChanged.Subscribe([this] { SetFromProfile(); });
}

void MainMenuCurrency::OnDisable() {
    KCache::OurProfile().OnChanged.Unsubscribe(changed_);
}

// --- trophies ---

bool MainMenuTrophy::LastBattlePassed() const {
    return tutorial != nullptr && tutorial->LastBattlePassed();
}

void MainMenuTrophy::ShowMarker(bool shown) {
    if (Engine::RectTransform* marker = prizeTransform.Get())
        marker->GetGameObject().SetActive(shown);
}

// The arena comes from the number passed in, not from the profile, so during a roll the bar
// follows the shown value and can move into the next arena. With 300 trophies in the arenas before
// and a length of 200, 350 trophies fill 0.25 of the bar.
void MainMenuTrophy::Set(int trophy) {
    if (Engine::UiText* text = textTrophy.Get())
        text->SetText(std::to_string(trophy));
    const CxShared::GameParam* param = Param();
    const CxShared::PlayerProfile* p = Profile();
    if (!param || !p || !param->arenaConfig || param->arenaConfig->empty())
        return;
    const int arena = GameParamEx::CalculateArena(*param, trophy);
    const int before = GameParamEx::CalculatePreviousArenasTrophy(*param, arena);
    const float length = static_cast<float>((*param->arenaConfig)[static_cast<std::size_t>(arena)].length);
    if (length <= 0)
        return;  // an arena without length has no bar share
    if (Engine::UiImage* fill = imageTrophyFill.Get())
        fill->SetFillAmount(static_cast<float>(trophy - before) / length);
    // The best count is measured against the arena of the shown value, so the quotient exceeds 1
    // when that best lies beyond this arena.
    if (Engine::UiImage* fill = imageMaxTrophyFill.Get())
        fill->SetFillAmount(static_cast<float>(p->maxTrophy - before) / length);
}

void MainMenuTrophy::SetTrophyRoadPrize() {
    const CxShared::GameParam* param = Param();
    const CxShared::PlayerProfile* p = Profile();
    if (!LastBattlePassed() || !param || !p || !param->arenaConfig || param->arenaConfig->empty()) {
        ShowMarker(false);
        return;
    }
    const CxShared::TrophyRoadPrizeAt next = GameParamEx::FindTrophyRoadNextPrize(*param, *p);
    if (next.prize == nullptr) {
        ShowMarker(false);
        return;
    }
    ShowMarker(true);
    if (Engine::RectTransform* marker = prizeTransform.Get()) {
        const int arena = GameParamEx::CalculateArena(*param, p->trophy);
        const auto* parent = marker->GetGameObject().GetTransform().Parent();
        const auto* parentRect =
            parent ? parent->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
        const float width = parentRect ? parentRect->Rect().w : 0.0f;
        const int length = (*param->arenaConfig)[static_cast<std::size_t>(arena)].length;
        float x = 0;
        // A prize in a later arena puts the marker at the right end of the bar. One in the current
        // arena stands at its share of the length: width 400, position 50 and length 200 give 100.
        // A prize from an arena already passed stays at 0.
        if (arena < next.arena)
            x = width;
        else if (arena == next.arena && length > 0)
            x = width * static_cast<float>(next.prize->position) / static_cast<float>(length);
        marker->SetAnchoredPosition({x, marker->AnchoredPosition().y});
    }
    // The prize's own picture on the marker (a card prize has none of its own: its kind's stands in).
    if (Engine::UiImage* image = prizeImage.Get(); image && mapSpritePrize && next.prize->Prize) {
        try {
            UI::ShowSprite(image, (*mapSpritePrize)[*next.prize->Prize]);
        } catch (const std::exception&) {
            // A prize whose picture cannot be looked up or shown hides only the image; the styles
            // below are still set.
            image->GetGameObject().SetActive(false);
        }
    }
    // Readiness goes by the best count, so a prize once reached stays ready after trophies are
    // lost. next.position is compared with a total, whereas next.prize->position above is counted
    // within its arena.
    const bool ready = p->maxTrophy >= next.position;
    for (const auto& o : prizeObjectsNormalStyle)
        if (o)
            o->SetActive(!ready);
    for (const auto& o : prizeObjectsReadyStyle)
        if (o)
            o->SetActive(ready);
}

void MainMenuTrophy::SetOnCurrentTrophy() {
    SetTrophyRoadPrize();
    if (const CxShared::PlayerProfile* p = Profile())
        Set(p->trophy);
}

void MainMenuTrophy::OnEnable() {
    ShowMarker(LastBattlePassed());
    changed_ = KCache::OurProfile().OnChanged.Subscribe([this] { SetOnCurrentTrophy(); });
}

void MainMenuTrophy::OnDisable() {
    KCache::OurProfile().OnChanged.Unsubscribe(changed_);
}

// --- the roll from the pre-battle values ---

void MainMenuBeforeBattleDataSetter::Start() {
    changed_ = KCache::OurProfile().OnChanged.Subscribe([this] { SetValues(); });
    auto& snapshot = *KCache::CachedProfileParam().Value();
    const CxShared::PlayerProfile* p = Profile();
    // Without an earlier snapshot there is no old value to compare with, so a first one is made
    // from the profile.
    if (!snapshot.DataHasSet || !p) {
        SetValues();
        return;
    }
    // On a gain only the old value is shown here and the snapshot is left alone, so a later
    // SetTrophy still has the old start to roll from. With no gain SetTrophy runs now and
    // SetCounter writes the value without rolling. Coins and crowns below follow the same pattern.
    if (snapshot.Trophy < p->trophy) {
        if (MainMenuTrophy* t = arenaTrophy.Get())
            t->Set(snapshot.Trophy);
        StartRoutine(EmitTrophy());
    } else {
        SetTrophy();
    }
    if (snapshot.Coin < p->coin) {
        if (MainMenuCurrency* c = coin.Get())
            c->Set(snapshot.Coin);
        StartRoutine(EmitCoin());
    } else {
        SetCoin();
    }
    if (snapshot.Crown < Crowns(*p)) {
        crown->Set(snapshot.Crown);
        StartRoutine(EmitCrown());
    } else {
        SetCrown();
    }
}

void MainMenuBeforeBattleDataSetter::OnDestroy() {
    KCache::OurProfile().OnChanged.Unsubscribe(changed_);
}

// Puts a new snapshot in the cache, so a reference to the earlier one should not be used after
// this call; Start returns straight after it.
void MainMenuBeforeBattleDataSetter::SetValues() {
    auto snapshot = std::make_shared<Tools::CachedProfileParam>();
    snapshot->DataHasSet = true;
    if (const CxShared::PlayerProfile* p = Profile(); p && p->chests) {
        for (const CxShared::Chest& c : *p->chests)
            snapshot->Chests.push_back(c.chestType);
    }
    // This has to come before the three setters, since each fetches the snapshot from the cache,
    // starts from its count and writes the new count back.
    KCache::CachedProfileParam().SetValue(snapshot);
    SetTrophy();
    SetCoin();
    SetCrown();
}

void MainMenuBeforeBattleDataSetter::SetTrophy() {
    const CxShared::PlayerProfile* p = Profile();
    if (!p)
        return;
    auto& snapshot = *KCache::CachedProfileParam().Value();
    if (MainMenuTrophy* t = arenaTrophy.Get()) {
        t->SetTrophyRoadPrize();
        // The roll lasts many frames, so the callback looks the widget up at each step and skips
        // the write if it has gone.
        Engine::Ref<MainMenuTrophy> ref(t);
        StartRoutine(SetCounter(
            [ref](int v) {
                if (MainMenuTrophy* w = ref.Get())
                    w->Set(v);
            },
            snapshot.Trophy, p->trophy));
    }
    // Updated only after the old count has been handed to SetCounter; the other way round start
    // and target would be equal and nothing would roll.
    snapshot.Trophy = p->trophy;
}

void MainMenuBeforeBattleDataSetter::SetCoin() {
    const CxShared::PlayerProfile* p = Profile();
    if (!p)
        return;
    auto& snapshot = *KCache::CachedProfileParam().Value();
    if (MainMenuCurrency* c = coin.Get()) {
        Engine::Ref<MainMenuCurrency> ref(c);
        StartRoutine(SetCounter(
            [ref](int v) {
                if (MainMenuCurrency* w = ref.Get())
                    w->Set(v);
            },
            snapshot.Coin, p->coin));
    }
    // As with the trophies, the old count must be read before it is overwritten here.
    snapshot.Coin = p->coin;
}

void MainMenuBeforeBattleDataSetter::SetCrown() {
    const CxShared::PlayerProfile* p = Profile();
    if (!p)
        return;
    auto& snapshot = *KCache::CachedProfileParam().Value();
    IBattlePassCrownCounter* counter = crown;
    StartRoutine(SetCounter([counter](int v) { counter->Set(v); }, snapshot.Crown, Crowns(*p)));
    snapshot.Crown = Crowns(*p);
}

// Waits for the shared start delay plus the counter's own, then switches the effect object on. It
// does not touch the number or the snapshot.
Engine::Routine MainMenuBeforeBattleDataSetter::EmitTrophy() {
    co_await Engine::WaitForSeconds{startDelay + trophyDelay};
    if (Engine::ParticleSystem* e = effectTrophy.Get())
        e->GetGameObject().SetActive(true);
}

Engine::Routine MainMenuBeforeBattleDataSetter::EmitCoin() {
    co_await Engine::WaitForSeconds{startDelay + coinDelay};
    if (Engine::ParticleSystem* e = effectCoin.Get())
        e->GetGameObject().SetActive(true);
}

Engine::Routine MainMenuBeforeBattleDataSetter::EmitCrown() {
    co_await Engine::WaitForSeconds{startDelay + crownDelay};
    const CxShared::PlayerProfile* p = Profile();
    // The gain is read after the wait from the snapshot, which Start left at the old count. From 3
    // crowns to 5 it makes two bursts, at 0 and 0.1 s. If SetCrown has run in the meantime the
    // difference is 0 and the list stays empty.
    if (Engine::ParticleSystem* particles = achievedCrownParticle.Get(); particles && p) {
        // One particle per crown gained, 0.1 s apart.
        const int gained = Crowns(*p) - KCache::CachedProfileParam().Value()->Crown;
        auto& bursts = particles->Main().bursts;
        bursts.clear();
        for (int i = 0; i < gained; ++i)
            bursts.push_back({0.1f * static_cast<float>(i), 1});
    }
    // Activated last, so that the bursts are in place before the particles' parent is switched on.
    if (Engine::GameObject* parent = achievedCrownParticleParent.Get())
        parent->SetActive(true);
}

}  // namespace Korvane::CxClient::UI::MainMenu
