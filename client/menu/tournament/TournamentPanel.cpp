/*
 * Drives the tournament screen from the cached player record. Awake wires the buttons, subscribes
 * to leaderboard data, requests it and draws the view; Start sets the texts that depend on the
 * tournament type. InitView draws the state that changes with results, while UpdateView runs each
 * frame for the countdown and, once the end has passed, asks for a fresh profile a single time.
 * Status and Active look the record up again at each call, so the methods share no stored
 * tournament pointer.
 */
#include "client/menu/tournament/TournamentPanel.h"

#include <string>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/utility/TransformEx.h"
#include "client/app/utility/Utilities.h"
#include "client/menu/Menu.h"
#include "client/menu/PanelRequests.h"
#include "client/menu/leaderboard/PanelLeaderboardRow.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/net/NetCtrl.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/core/GameEngine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/random/Random.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using CxShared::CommandStatusCode;
using CxShared::ServerRoutes;
using CxShared::TournamentType;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = "Tournament";

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (Engine::GameObject* o = object.Get())
        o->SetActive(on);
}
void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (Engine::UiText* t = text.Get())
        t->SetText(std::move(value));
}

// Adding and removing both build their listener here from the same method and object, so removal
// can name the registered listener without a stored copy.
NetCtrl::RouteListener ProfileListener(TournamentPanel* self) {
    return NetCtrl::RouteListener::Bind<&TournamentPanel::ProfileReceived>(self);
}

bool HasDefaultArt(TournamentType type) {
    switch (type) {
        case TournamentType::OwnDeck:
        case TournamentType::OwnDeckSameLevel:
        case TournamentType::Random:
        case TournamentType::RandomMirror:
        case TournamentType::ChooseForOpponent:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The unsigned type makes the multiplication wrap modulo 2^32, and the cast to unsigned char keeps
// bytes above 127 from being sign-extended. Changing either would change the hash, and with it the
// picture chosen for an id.
std::int32_t TournamentPanel::StableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

int TournamentPanel::DefaultArtIndex(std::string_view tournamentId) {
    CxShared::Random random(StableHash(tournamentId));
    return random.Next(0, kDefaultArtCount);
}

// The result points into the cached record, so use it at once and do not keep it across a profile
// change. It is null without a profile or without a tournament status.
const CxShared::TournamentStatus* TournamentPanel::Status() {
    const auto& profile = KCache::OurProfile().Value();
    return profile && profile->tournamentStatus ? &*profile->tournamentStatus : nullptr;
}

const CxShared::Tournament* TournamentPanel::Active() {
    const CxShared::TournamentStatus* status = Status();
    return status && status->activeTournament ? &*status->activeTournament : nullptr;
}

void TournamentPanel::Awake() {
    Engine::Ref<TournamentPanel> self(this);
    // An unassigned button is skipped. The click handler looks the panel up through its reference
    // at each click instead of holding a bare pointer.
    auto bind = [&self](const Engine::Ref<Engine::Button>& button, void (TournamentPanel::*action)()) {
        if (Engine::Button* b = button.Get()) {
            b->OnClick.Subscribe([self, action] {
                if (TournamentPanel* panel = self.Get())
                    (panel->*action)();
            });
        }
    };
    bind(startButton, &TournamentPanel::OnStartBattle);
    bind(restartButton, &TournamentPanel::OnRestartTournament);
    bind(closeButton, &TournamentPanel::OnClose);

    if (Engine::GameObject* root = leaderBoardRoot.Get())
        Utility::TransformEx::DestroyAllChildren(root->GetTransform(), true);
    // The subscription comes before the request below, so even a reply handled at once reaches
    // DataReceived.
    changed_ = KCache::LeaderboardData().OnChanged.Subscribe([self] {
        if (TournamentPanel* panel = self.Get())
            panel->DataReceived();
    });
    PanelRequests().SendGetActiveTournamentLeaderboard();
    InitView();
    UpdateView();
}

// The type's text completes the localization term: for a type text of "Random" the title term is
// "UI/ATournament/Title/Random".
void TournamentPanel::Start() {
    const CxShared::Tournament* tournament = Active();
    if (!tournament)
        return;
    const std::string type = CxShared::EnumText(tournament->type);
    if (Engine::LocalizedLabel* t = title.Get())
        t->SetTerm(std::string(kTitlePrefix).append(type));
    if (Engine::LocalizedLabel* d = desc.Get())
        d->SetTerm(std::string(kDescPrefix).append(type));
}

void TournamentPanel::Update() {
    UpdateView();
}

void TournamentPanel::OnDisable() {
    KCache::LeaderboardData().OnChanged.Unsubscribe(changed_);
    changed_ = 0;
}

// The profile listener is bound to this object's address, so it must be gone before the panel is.
void TournamentPanel::OnDestroy() {
    StopListening();
}

// The flag makes a second call harmless: ProfileReceived may already have removed the listener by
// the time OnDestroy runs.
void TournamentPanel::StopListening() {
    if (!listening_)
        return;
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::GetProfile, ProfileListener(this));
    listening_ = false;
}

void TournamentPanel::InitView() {
    const CxShared::TournamentStatus* status = Status();
    const CxShared::Tournament* tournament = Active();
    if (!status || !tournament) {
        Utility::Log::Warn("No active tournament to show", kSection);
        return;
    }
    // Losses 0 to 2 show the battle button; from 3 on the restart button takes its place, with its
    // price, such as "x50" for a cost of 50.
    const int losses = status->currentLoose;
    SetActive(battleButton, losses < kMaxLosses);
    SetActive(restartBattle, losses >= kMaxLosses);
    if (losses >= kMaxLosses)
        SetText(resetGem, std::string("x").append(std::to_string(tournament->cost)));

    // The profile needs no null check here, because Status() returned a record only from an
    // existing profile. Without game parameters the level counts as 0, which locks the player out.
    const auto& profile = KCache::OurProfile().Value();
    const auto& param = KCache::GameParam().Value();
    const int level = param ? CxShared::PlayerProfileEx::CalLevel(*profile, *param) : 0;
    // This check comes after the loss check because it overrides it: at level 4 both buttons are
    // hidden, whatever the losses.
    if (level < kRequiredLevel) {
        SetActive(battleButton, false);
        SetActive(restartBattle, false);
        SetActive(requiredLevel, true);
    } else {
        SetActive(requiredLevel, false);
    }

    // Cleared first, so a tournament type with default art leaves no hero reference behind from an
    // earlier call.
    heroSprite_ = {};
    if (HasDefaultArt(tournament->type)) {
        const int art = DefaultArtIndex(tournament->tournamentId.value_or(""));
        if (Engine::UiImage* image = selectedHeroImage.Get()) {
            if (static_cast<std::size_t>(art) < defaultArts.size())
                image->SetSprite(defaultArts[static_cast<std::size_t>(art)]);
            else
                Utility::Log::Warn("No default tournament picture " + std::to_string(art), kSection);
        }
    } else {
        if (soMapHeroSprite)
            heroSprite_ = soMapHeroSprite->GetValue(tournament->selectedHero);
        UI::ShowSprite(selectedHeroImage.Get(), heroSprite_);
        isHeroBased = true;
    }

    // Marks light up from the first one: with 2 losses, indexes 0 and 1 are on and index 2 is off.
    for (std::size_t i = 0; i < loses.size(); ++i)
        SetActive(loses[i], static_cast<int>(i) < losses);
    SetText(currentRecord, std::to_string(status->currentWin));
    SetText(bestRecord, std::to_string(status->recordHigh));
}

void TournamentPanel::UpdateView() {
    const CxShared::Tournament* tournament = Active();
    if (!tournament)
        return;
    const double start = tournament->startTimestamp;
    const double end = tournament->endTimestamp;
    const double now = CxShared::TimeModule::GetTimestamp();
    double remaining = 0;
    // Before the start both buttons are hidden on every frame, which also undoes what InitView may
    // have shown.
    if (start > now) {
        SetActive(timeToEndTime, false);
        SetActive(timeToNextTitle, true);
        SetActive(battleButton, false);
        SetActive(restartBattle, false);
        remaining = start - now;
    } else {
        SetActive(timeToEndTime, true);
        SetActive(timeToNextTitle, false);
        remaining = end - now;
    }
    // Only the branch after the start can go below zero. The request flag is not reset, so a reply
    // that still holds the ended tournament cannot set off a request on every frame.
    if (remaining < 0) {
        if (!_requested) {
            // The listener is added before the request is sent, so that the reply cannot be
            // missed.
            NetCtrl::AddListenerToEvent(ServerRoutes::GetProfile, ProfileListener(this));
            listening_ = true;
            RewardRequests().SendGetProfile();
            KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
                Network::NetworkState::WaitingForResponse, GetGameObject().Name() + " : Update"));
            _requested = true;
        }
        // Past the end the countdown stays at zero, also after the one request.
        remaining = 0;
    }
    // Timestamps are in milliseconds and the formatter is given seconds: 90000 left becomes 90.
    SetText(remainingTime, Utility::Utilities::GetTournamentTime(remaining / 1000));
}

// Listens for one reply only, then announces the record to its subscribers. The countdown needs no
// call here, as UpdateView reads the record again on the next frame.
void TournamentPanel::ProfileReceived(const CxShared::PacketRes&) {
    StopListening();
    KCache::OurProfile().Updated();
}

void TournamentPanel::DataReceived() {
    const auto data = KCache::LeaderboardData().Value();
    const CxShared::Tournament* tournament = Active();
    Engine::GameObject* root = leaderBoardRoot.Get();
    if (!data || !data->LeaderboardItems || !root)
        return;
    // The static empty list gives the reference below something lasting to bind to when there are
    // no prizes.
    static const std::vector<CxShared::Prize> kNone;
    const std::vector<CxShared::Prize>& prizes =
        tournament && tournament->prizes ? *tournament->prizes : kNone;
    int rank = 1;
    for (const CxShared::LeaderboardItem& item : *data->LeaderboardItems) {
        Engine::Ref<Engine::GameObject> made = GetEngine().Instantiate(rowTemplate.address, root);
        PanelLeaderboardRow* row = made ? made->GetComponent<PanelLeaderboardRow>() : nullptr;
        // One failure ends the whole list, since all rows come from the same template.
        if (!row) {
            Utility::Log::Error("No tournament row at \"" + rowTemplate.address + "\"", kSection);
            return;
        }
        if (prizes.empty()) {
            row->SetRow(item, rank);  // a tournament without prizes: rows without a prize picture
        } else {
            // Ranks start at 1 and prizes at index 0. With 3 prizes, rank 2 gets prizes[1], and
            // rank 4 and below get the last one; back() is valid because the empty list was
            // handled above.
            const std::size_t at = static_cast<std::size_t>(rank - 1);
            row->SetRowTournament(item, rank, at < prizes.size() ? prizes[at] : prizes.back());
        }
        ++rank;
    }
}

// The battle is marked as coming from the tournament before match-making starts. The screen closes
// last, even when there is no menu to start from.
void TournamentPanel::OnStartBattle() {
    if (const auto& battle = KCache::Battle().Value())
        battle->IsInTournamentPanel = true;
    if (Menu* menu = Menu::instance())
        menu->StartMatchMake();
    else
        Utility::Log::Error("No main menu to start the tournament battle", kSection);
    if (UIComponent* screen = GetComponent<UIComponent>())
        screen->Close();
}

void TournamentPanel::OnRestartTournament() {
    const CxShared::CommandResponse response = Command::Execute("RestartTournament", nullptr);
    // Any status other than a lack of resources redraws the losses and buttons; subscribers to the
    // profile are told in both cases.
    if (response.Status != CommandStatusCode::HaveNotEnoughResources)
        InitView();
    KCache::OurProfile().Updated();
}

// Takes back the mark that OnStartBattle sets, so leaving this way does not count as being in the
// tournament panel.
void TournamentPanel::OnClose() {
    if (const auto& battle = KCache::Battle().Value())
        battle->IsInTournamentPanel = false;
    if (UIComponent* screen = GetComponent<UIComponent>())
        screen->Close();
}

}  // namespace Korvane::CxClient
