#include "client/battle_view/result/AfterBattle.h"

#include "battle/BattleState.h"
#include "battle/GeneralConfig.h"
#include "client/app/Logging.h"
#include "client/app/NetworkStateData.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/app/cache/KCache.h"
#include "client/battle_view/BattleViewLinks.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/rules/TutorialBattles.h"

namespace Korvane::CxClient {

using CxShared::BattleResult;
using CxShared::ChestType;
using Network::NetworkState;
using Network::NetworkStateData;
using Utility::Cache::KCache;

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

// A sign and a number ("+30", "-25").
std::string Signed(char sign, int value) {
    std::string text = std::to_string(value);
    text.insert(text.begin(), sign);
    return text;
}

void SetNetworkState(NetworkState state, std::string actor) {
    KCache::NetworkState().SetValue(std::make_shared<NetworkStateData>(state, std::move(actor)));
}

}  // namespace

bool AfterBattle::ReplayLostTutorialBattle(IBattleViewLinks& links) {
    const auto& battle = KCache::Battle().Value();
    BattleState* state = BattleState::TryCurrent();
    if (_tutHandler == nullptr || !_tutHandler->IsInTutorial() || !battle || state == nullptr)
        return false;
    const auto& response = GeneralConfig::latestBattleResponse();
    const CxShared::GameMode mode = battle->LastGameMode;
    if (!response || response->battleResult == BattleResult::Win ||
        CxShared::TutorialBattles::BattleNumber(mode) == 0)
        return false;
    // The board has put the tutorial back at the battle's entry; its start moves it on again.
    CxShared::StartBattleRequest request;
    request.mode = mode;
    request.deckId = 0;
    links.SendStartBattle(request);
    SetNetworkState(NetworkState::WaitingForResponse, Actor("replayTutorialBattle"));
    return true;
}

std::string AfterBattle::Actor(const char* operation) const {
    return GetGameObject().Name() + " : " + operation;
}

void AfterBattle::HidePanels() {
    SetActive(victoryPanelTransform, false);
    SetActive(defeatPanelTransform, false);
}

void AfterBattle::Awake() {
    HidePanels();
}

void AfterBattle::OnEnable() {
    const auto& battle = KCache::Battle().Value();
    if (battle && battle->IsInTournamentPanel) {
        for (const auto& o : TournamentActive)
            SetActive(o, true);
        for (const auto& o : TournamentDeactive)
            SetActive(o, false);
    }
    HidePanels();
    if (MusicPlayer* music = MusicPlayer::instance())
        music->StopAllTracks();
    ShowResult();
    SetNetworkState(NetworkState::NoRequest, Actor("Start"));
}

void AfterBattle::ShowResult() {
    // The battle-end record is kept by the battle's state; without one there is nothing to show.
    BattleState* state = BattleState::TryCurrent();
    const std::optional<CxShared::BattleEndResponse>* response =
        state != nullptr ? &GeneralConfig::latestBattleResponse() : nullptr;
    if (response == nullptr || !response->has_value()) {
        Utility::Log::Error("The result panel opened without a battle result", "AfterBattle");
        return;
    }
    const CxShared::BattleEndResponse& r = **response;
    if (r.battleResult == BattleResult::Win) {
        DailyTaskListener::Report(CxShared::DailyTaskType::WinBattle);
        SetActive(victoryPanelTransform, true);
        SetText(victoryCoinText, std::to_string(r.coinReward));
        SetText(victoryTrophyText, Signed('+', r.trophyReward));
        if (r.chestReward == ChestType::None) {
            SetActive(victoryChestPanel, false);
        } else {
            SetActive(victoryChestPanel, true);
            for (std::size_t i = 0; i < chestsObjects.size(); ++i) {
                SetActive(chestsObjects[i], static_cast<int>(i) == static_cast<int>(r.chestReward));
            }
        }
        return;
    }
    SetActive(defeatPanelTransform, true);
    // No sign before a zero: a draw or a tutorial battle costs no trophies.
    SetText(defeateTrophyText, r.trophyReward == 0 ? std::string("0") : Signed('-', -r.trophyReward));
    if (defeatCaption)
        defeatCaption->SetTerm(r.battleResult == BattleResult::Draw ? kDrawTerm : kDefeatTerm);
}

void AfterBattle::loadMenuScene() {
    IBattleViewLinks& links = BattleViewLinks();
    if (ReplayLostTutorialBattle(links))
        return;
    // The tutorial moves on first: its step is stored before the profile is asked for, so the
    // profile that comes back holds it. Asked for first, it came back one step behind and put
    // the tutorial back on the victory, which the menu then passed a second time (two pointers
    // at the chest, the stale one opening a second chest panel).
    if (_tutHandler != nullptr && _tutHandler->IsInTutorial() &&
        SOTutorialEventHandler::CastToSubsName(_tutHandler->GetCurrentStep().stepKey.value_or("")) ==
            SOTutorialEventHandler::SubscriptionName::A_Victory_Battle) {
        _tutHandler->MoveNext(this);
    }
    links.SendGetProfile();
    SetNetworkState(NetworkState::WaitingForResponse, Actor("loadMenuScene"));
    links.SwitchToMenuScene();
}

}  // namespace Korvane::CxClient
