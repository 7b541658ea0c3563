#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/ui/elements/CxUIElementBase.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::UI {

// The crew member's pose in a tutorial line: the tutorial step's pose.
using DialogCrewPos = CxShared::DialogCrewPos;

// The crew speech dialog of the tutorial: a crew member in one of five poses speaks a line; a tap
// on the full-size overlay continues (once per line, and not in the line's first 0.5 s). It plays
// "Entrance" for the first line after it is shown, "ShowingText" for the next ones, and "Exit"
// before the manager hides it.
class DialogCrew : public DialogBase {
public:
    static constexpr const char* kElementType = "DialogCrew";
    static constexpr float kTapLockSeconds = 0.5f;

    void ShowDialog(const std::string& text, DialogCrewPos crewPos = DialogCrewPos::Advice,
                    bool useTextAsLocKey = true);
    // Replaces the overlay's tap action: a tap makes the overlay stop reacting, then runs onClick.
    void SetOnClickOverlay(std::function<void()> onClick);
    // Fires "Exit" and waits until layer 0 has played the "Exit" state to its end (polled every
    // 100 ms); at once when the animator has no such state.
    Engine::Task<void> WaitUntilClosed() override;

    Engine::Button* Overlay() const { return _btnOverlay.Get(); }
    Engine::Animator* CrewAnimator() const { return _animator.Get(); }
    Engine::UiImage* CrewImage() const { return _imgCrew.Get(); }
    Engine::UiText* DialogTextGraphic() const { return _txtDialog.Get(); }
    Engine::SpritePtr PoseSprite(DialogCrewPos pos) const;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnDestroy() override;

private:
    // The dialog box variant of the current language (its language code, else the "" variant).
    void ApplyTranslation();
    Engine::Routine UnlockOverlayAfter(float seconds);

    // Language code -> dialog box variant; "" is the variant of every other language.
    std::map<std::string, Engine::Ref<Engine::GameObject>> _locDialogBox;
    Engine::Ref<Engine::Button> _btnOverlay;
    Engine::SpritePtr _spriteNavyHappy, _spriteNavyAngry, _spriteNavySurprised, _spriteNavyAdvising,
        _spriteNavySatisfied;
    std::vector<Engine::Ref<Engine::UiImage>> _imgCrewList;
    std::vector<Engine::Ref<Engine::UiText>> _txtDialogList;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::UiImage> _imgCrew;
    Engine::Ref<Engine::UiText> _txtDialog;
    Engine::Ref<Engine::LocalizedLabel> _locTxtDialog;
    std::map<DialogCrewPos, Engine::SpritePtr> _crewPoseMap;
    int languageToken_ = 0;
};

}  // namespace Korvane::CxClient::UI
