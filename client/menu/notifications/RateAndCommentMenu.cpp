/*
 * Runs the rating prompt from the moment it falls due to the player's answer. The preference under
 * PrefsKey carries the state between sessions: CheckToOpen reads it, moves it on and opens the
 * screen, and a final answer replaces it with a negative value that stops later prompts. On the
 * screen, a tapped star sets _rate, and SubmitStars uses it to choose between the store page and
 * the comment form, where SubmitComment ends the flow.
 */
#include "client/menu/notifications/RateAndCommentMenu.h"

#include "client/app/Logging.h"
#include "client/app/analytics/IAnalyticEvent.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/net/config/ApplicationVersion.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::UI {

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}
template <class C>
void SetShown(const Engine::Ref<C>& component, bool shown) {
    if (component)
        component->GetGameObject().SetActive(shown);
}
}  // namespace

void RateAndCommentMenu::Store(int value) {
    Engine::Preferences& prefs = GetEngine().Prefs();
    prefs.SetInt(PrefsKey, value);
    prefs.Save();
}

void RateAndCommentMenu::CheckToOpen() {
    const auto& profile = Utility::Cache::G::playerProfile();
    if (!profile)
        return;
    const int shown = GetEngine().Prefs().GetInt(PrefsKey, 1);
    if (shown < 0 || 6 * shown >= profile->numWins)
        return;
    // Counts from the current wins, so thresholds already passed are skipped: at 13 wins with 1
    // stored, 13 / 6 + 1 = 3 is saved and the next prompt needs more than 18 wins. Saving before
    // opening means that a dismissed prompt also waits.
    Store(profile->numWins / 6 + 1);
    if (selfUi)
        selfUi->Open();
}

void RateAndCommentMenu::Start() {
    for (const auto& star : stars)
        SetShown(star, false);
    SetShown(rateMenu, true);
    SetShown(commentMenu, false);
    SetShown(btnSubmitStars, false);
    SetShown(btnSubmitComment, false);
}

void RateAndCommentMenu::StarSelected(Engine::GameObject& star) {
    SetShown(btnSubmitStars, true);
    // The rating is the star's zero-based place among its siblings, so the hierarchy order must
    // match `stars`; index 2 lights entries 0 to 2.
    _rate = star.GetTransform().GetSiblingIndex();
    for (std::size_t i = 0; i < stars.size(); ++i)
        SetShown(stars[i], static_cast<int>(i) <= _rate);
}

void RateAndCommentMenu::SubmitStars() {
    if (analytics) {
        IAnalyticEvent::RateUs event;
        event.Rate = _rate;
        analytics->SendEvent(event);
    }
    if (_rate < rateRedirectThreshold) {
        // No answer is stored here, so a player who leaves the comment form is asked again at the
        // next threshold.
        SetShown(rateMenu, false);
        SetShown(commentMenu, true);
        return;
    }
    Store(-1);
    if (storePage_)
        storePage_->Open();
    else
        Utility::Log::Error("No store rating page is set for the rating prompt", "RateAndCommentMenu");
    CloseScreen();
}

void RateAndCommentMenu::CommentInputFieldValueChanged() {
    SetShown(btnSubmitComment, commentInput && !commentInput->Text().empty());
}

void RateAndCommentMenu::SubmitComment() {
    Store(-2);
    CxShared::RateAndComment request;
    request.version = std::string(kApplicationVersion);
    request.rate = _rate;
    request.comment = commentInput ? commentInput->Text() : std::string();
    requests_->SendRateAndComment(request);
    CloseScreen();
}

void RateAndCommentMenu::CloseScreen() {
    if (selfUi)
        selfUi->Close();
}

void RateUsInitiator::OnEnable() {
    StartRoutine(OpenMenu());
}

Engine::Routine RateUsInitiator::OpenMenu() {
    for (int i = 0; i < 5; ++i)
        co_await Engine::EndOfFrame{};
    if (menu)
        menu->CheckToOpen();
}

}  // namespace Korvane::CxClient::UI
