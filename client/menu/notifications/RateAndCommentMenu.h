#pragma once

#include <vector>

#include "client/app/platform/LocalNotifications.h"
#include "client/menu/notifications/RateRequests.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient {
class UIComponent;
class SOAnalyticCollection;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::UI {

// The rating prompt: every 6 won battles until the player has answered once. A high rating opens
// the store's rating page; a low one asks for a comment, which goes to the server.
//
// "RateUsShownCount" (default 1): n >= 0, the prompt may show once the wins exceed 6 n; -1, the
// player gave a high rating; -2, the player sent a comment.
class RateAndCommentMenu : public Engine::Component {
public:
    static constexpr const char* PrefsKey = "RateUsShownCount";

    std::vector<Engine::Ref<Engine::GameObject>> stars;  // in order
    Engine::Ref<Engine::Button> btnSubmitStars, btnSubmitComment;
    Engine::Ref<Engine::GameObject> rateMenu, commentMenu;
    Engine::Ref<Engine::InputField> commentInput;
    int rateRedirectThreshold = 3;
    Engine::Ref<UIComponent> selfUi;  // the screen: its template on the initiator's side
    SOAnalyticCollection* analytics = nullptr;

    // Opens the screen when it is due.
    void CheckToOpen();
    // Each star's button passes its own object.
    void StarSelected(Engine::GameObject& star);
    void SubmitStars();
    void CommentInputFieldValueChanged();
    void SubmitComment();

    int Rate() const { return _rate; }

    // Where the comment and the store page go; the client's unless a test gives its own (kept by
    // the caller).
    void SetRequests(IRateRequests* requests) {
        requests_ = requests ? requests : &NetRateRequests::Shared();
    }
    void SetStorePage(Platform::IStoreRatingPage* page) { storePage_ = page; }

protected:
    void Start() override;

private:
    void Store(int value);
    void CloseScreen();

    int _rate = 0;
    IRateRequests* requests_ = &NetRateRequests::Shared();
    Platform::IStoreRatingPage* storePage_ = nullptr;
};

// Asks the prompt whether it is due, 5 frames after it is shown.
class RateUsInitiator : public Engine::Component {
public:
    Engine::Ref<RateAndCommentMenu> menu;

    Engine::Routine OpenMenu();

protected:
    void OnEnable() override;
};

}  // namespace Korvane::CxClient::UI
