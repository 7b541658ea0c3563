/*
 * Fills the leaderboard screen from the cached leaderboard. Enabling it shows the loading picture,
 * subscribes to the cache and sends the request; each change of the cache then starts the
 * Initialize routine, which waits for the row template chosen in Start before it makes the rows.
 * Disabling it ends the subscription, so a hidden screen starts no new fill.
 */
#include "client/menu/leaderboard/PanelLeaderboard.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/menu/PanelRequests.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxClient::UI {

using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "Leaderboard";

void SetActive(const Engine::Ref<PanelLeaderboardRow>& row, bool on) {
    if (PanelLeaderboardRow* r = row.Get())
        r->GetGameObject().SetActive(on);
}
}  // namespace

const TemplateReference& LocalizedTemplate::For(const std::string& language) const {
    // The first entry with exactly this code wins; an empty or unlisted language gets the
    // fallback. The result refers into this object, so it must not outlive it.
    for (const auto& [code, reference] : byLanguage) {
        if (code == language)
            return reference;
    }
    return fallback;
}

bool PanelLeaderboard::RightToLeft() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    return p && p->Texts().IsRightToLeft();
}

void PanelLeaderboard::OnEnable() {
    if (Engine::GameObject* l = loading.Get())
        l->SetActive(true);
    // Hidden until data comes, so that a reopened screen does not show the old position beside the
    // loading picture.
    SetActive(_myPositionEn, false);
    SetActive(_myPositionFa, false);
    Engine::Ref<PanelLeaderboard> self(this);
    // Subscribed before the request is sent, so that its answer cannot be missed.
    changed_ = KCache::LeaderboardData().OnChanged.Subscribe([self] {
        if (PanelLeaderboard* panel = self.Get())
            panel->DataReceived();
    });
    PanelRequests().SendGetLeaderboard();
}

void PanelLeaderboard::Start() {
    SetRowTemplate();
}

void PanelLeaderboard::OnDisable() {
    KCache::LeaderboardData().OnChanged.Unsubscribe(changed_);
    changed_ = 0;
}

void PanelLeaderboard::SetRowTemplate() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    _itemRowTemplate = _localizeItemRow.For(p ? p->Texts().CurrentLanguage() : std::string());
    if (_itemRowTemplate.address.empty())
        Utility::Log::Error("No leaderboard row for the current language", kSection);
    // Set even when no template was found, so that the fill does not wait forever: the loading
    // picture still goes and the own position can still be shown.
    _readyForInitialize = true;
}

void PanelLeaderboard::DataReceived() {
    // A newer leaderboard replaces a fill that is still waiting.
    StopRoutine(initializing_);
    initializing_ = StartRoutine(Initialize());
}

Engine::Routine PanelLeaderboard::Initialize() {
    // The data can arrive before the first frame, when no row template has been chosen yet. The
    // cache is read only after this wait, so the fill uses the newest value.
    co_await Engine::WaitUntil{[this] { return ReadyForInitializing(); }};
    if (Engine::GameObject* l = loading.Get())
        l->SetActive(false);
    const auto data = KCache::LeaderboardData().Value();
    Engine::GameObject* content = _content.Get();
    if (content) {
        for (std::size_t i = 0; i < content->ChildCount(); ++i)
            content->ChildAt(i).SetActive(false);
    }
    if (!data)
        co_return;
    // Counting starts at 1, so 0 matches no row when the player has no position. With rank 5, the
    // fifth row made turns green.
    const int ownRank = data->CurrentPlayerPosition ? data->CurrentPlayerPosition->rank : 0;
    if (content && data->LeaderboardItems) {
        int counter = 1;
        for (const CxShared::LeaderboardItem& item : *data->LeaderboardItems) {
            Engine::Ref<Engine::GameObject> made = GetEngine().Instantiate(_itemRowTemplate.address, content);
            PanelLeaderboardRow* row = made ? made->GetComponent<PanelLeaderboardRow>() : nullptr;
            if (!row) {
                Utility::Log::Error("No leaderboard row at \"" + _itemRowTemplate.address + "\"", kSection);
                // Each further item would use the same template, so one failure ends the list; the
                // own position below is still filled.
                break;
            }
            row->SetRow(item, counter);
            if (counter == ownRank)
                row->setBackGreen();
            ++counter;
        }
    }
    if (!data->CurrentPlayerPosition)
        co_return;
    const CxShared::LeaderboardItem& own = *data->CurrentPlayerPosition;
    for (const auto& row : {_myPositionEn, _myPositionFa}) {
        if (PanelLeaderboardRow* r = row.Get())
            r->SetRow(own, own.rank);
    }
    // SetRow has just made both own lines visible, so the choice between them must come after it.
    const bool rtl = RightToLeft();
    SetActive(_myPositionEn, !rtl);
    SetActive(_myPositionFa, rtl);
}

}  // namespace Korvane::CxClient::UI
