/*
 * Plays lines of speech through one dialog box at a time: a sprite for the pose, a text or a term,
 * and an animator trigger. ApplyTranslation, run at creation and again on language changes,
 * activates one box and aims _animator, _imgCrew, _txtDialog and _locTxtDialog into it; ShowDialog
 * and WaitUntilClosed work through those Refs and skip what is null. OnShown empties the overlay's
 * listeners, so SetOnClickOverlay belongs after the element has been shown. The state and trigger
 * names set up in BuildTemplate must match the strings the other methods fire and poll.
 */
#include "client/ui/elements/DialogCrew.h"

#include "client/ui/elements/TemplateParts.h"
#include "engine/animation/Animator.h"
#include "engine/art/ShapePainter.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

namespace {

// Walks up the parents starting with the object itself, so an object counts as being under itself.
bool IsUnder(const Engine::GameObject& object, const Engine::GameObject& ancestor) {
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        if (o == &ancestor)
            return true;
    return false;
}

}  // namespace

void DialogCrew::OnCreated() {
    DialogBase::OnCreated();
    // The map copies the sprite pointers here, so a sprite field changed later does not reach
    // PoseSprite.
    _crewPoseMap = {{DialogCrewPos::Laugh, _spriteNavyHappy},
                    {DialogCrewPos::Fighting, _spriteNavyAngry},
                    {DialogCrewPos::Fear, _spriteNavySurprised},
                    {DialogCrewPos::Advice, _spriteNavyAdvising},
                    {DialogCrewPos::Notice, _spriteNavySatisfied}};
    // A starting value: ApplyTranslation replaces it once it finds the chosen box's animator, and
    // it stays when that method returns early.
    _animator = GetGameObject().GetComponentInChildren<Engine::Animator>(true);
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine())) {
        // The listener holds a Ref and checks it on each call instead of relying on a bare this.
        Engine::Ref<DialogCrew> self(this);
        languageToken_ = p->Texts().OnLanguageChanged([self] {
            if (DialogCrew* d = self.Get())
                d->ApplyTranslation();
        });
    }
    ApplyTranslation();
}

// Token 0 means no subscription; resetting it keeps a second call from removing the listener
// twice.
void DialogCrew::OnDestroy() {
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()); p && languageToken_)
        p->Texts().RemoveListener(languageToken_);
    languageToken_ = 0;
}

// Picks the box for the current language and re-aims the Refs at its parts. With no usable box it
// returns before changing anything, so the previous box stays in use.
void DialogCrew::ApplyTranslation() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    const std::string language = p ? p->Texts().CurrentLanguage() : std::string();
    auto chosen = _locDialogBox.find(language);
    if (chosen == _locDialogBox.end())
        chosen = _locDialogBox.find("");
    if (chosen == _locDialogBox.end() || !chosen->second)
        return;
    // Compares the objects, not the codes: a box registered under two codes stays active whichever
    // of them was chosen.
    for (auto& [code, variant] : _locDialogBox)
        if (variant)
            variant->SetActive(variant.Get() == chosen->second.Get());
    Engine::GameObject& box = *chosen->second;
    Engine::Animator* animator = box.GetComponentInChildren<Engine::Animator>(true);
    if (!animator)
        return;
    _animator = animator;
    Engine::GameObject& animated = animator->GetGameObject();
    // Cleared first, so a box without an image or text ends up with null instead of a part of the
    // previous box. The lists mix the parts of all boxes; the ancestor test picks those of this
    // one.
    _imgCrew = nullptr;
    _txtDialog = nullptr;
    for (const auto& image : _imgCrewList)
        if (image && IsUnder(image->GetGameObject(), animated)) {
            _imgCrew = image;
            break;
        }
    for (const auto& text : _txtDialogList)
        if (text && IsUnder(text->GetGameObject(), animated)) {
            _txtDialog = text;
            break;
        }
    _locTxtDialog = _txtDialog ? _txtDialog->GetGameObject().GetComponent<Engine::LocalizedLabel>() : nullptr;
}

// Null for a pose missing from the map, which ShowDialog relies on to leave the picture alone.
Engine::SpritePtr DialogCrew::PoseSprite(DialogCrewPos pos) const {
    auto it = _crewPoseMap.find(pos);
    return it == _crewPoseMap.end() ? nullptr : it->second;
}

void DialogCrew::ShowDialog(const std::string& text, DialogCrewPos crewPos, bool useTextAsLocKey) {
    // A pose without a picture (None) keeps the picture of the last line.
    if (Engine::UiImage* image = _imgCrew.Get(); image && PoseSprite(crewPos))
        image->SetSprite(PoseSprite(crewPos));
    // A tap locks the overlay through the listener of SetOnClickOverlay, and this routine is what
    // opens it again for the new line. With the 0.5 s lock, a tap 0.3 s after the call is ignored
    // and one at 0.7 s counts.
    if (Engine::Button* overlay = _btnOverlay.Get()) {
        overlay->SetInteractable(false);
        StartRoutine(UnlockOverlayAfter(kTapLockSeconds));
    }
    if (useTextAsLocKey) {
        if (Engine::LocalizedLabel* label = _locTxtDialog.Get())
            label->SetTerm(text);
    } else if (Engine::UiText* plain = _txtDialog.Get()) {
        // A plain line must not be replaced by the label's term at the next language change.
        if (Engine::LocalizedLabel* label = _locTxtDialog.Get())
            label->SetTerm("");
        // Written after the term is cleared, so the plain line has the last word over whatever the
        // label does on a term change.
        plain->SetText(text);
    }
    if (Engine::Animator* animator = _animator.Get()) {
        if (_isFirstOpen) {
            _isFirstOpen = false;
            animator->SetTrigger("Entrance");
        } else {
            animator->SetTrigger("ShowingText");
        }
    } else {
        // The flag is used up even without an animator, so it means "no line yet" in both cases.
        _isFirstOpen = false;
    }
}

Engine::Routine DialogCrew::UnlockOverlayAfter(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // Read again after the wait: a pointer taken before the co_await could be stale by now.
    if (Engine::Button* overlay = _btnOverlay.Get())
        overlay->SetInteractable(true);
}

void DialogCrew::SetOnClickOverlay(std::function<void()> onClick) {
    Engine::Button* overlay = _btnOverlay.Get();
    if (!overlay)
        return;
    // Listeners would otherwise pile up, and one tap would run the actions of earlier lines too.
    // The lock is subscribed ahead of the action, so an action that unlocks the overlay is not
    // undone by it.
    overlay->OnClick.Clear();
    Engine::Ref<Engine::Button> button(overlay);
    overlay->OnClick.Subscribe([button] {
        if (Engine::Button* b = button.Get())
            b->SetInteractable(false);
    });
    overlay->OnClick.Subscribe([onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
}

// Drops the tap action left from the previous showing.
void DialogCrew::OnShown() {
    // The first line after each showing plays "Entrance": _isFirstOpen stays set until then.
    if (Engine::Button* overlay = _btnOverlay.Get())
        overlay->OnClick.Clear();
}

Engine::Task<void> DialogCrew::WaitUntilClosed() {
    // A copy, because ApplyTranslation may re-aim _animator between two polls; the wait must stay
    // with the animator that got the trigger.
    Engine::Ref<Engine::Animator> animator = _animator;
    if (!animator || !animator->HasState(0, Engine::Animator::StringToHash("Exit")))
        co_return;
    animator->SetTrigger("Exit");
    for (;;) {
        Engine::Animator* a = animator.Get();
        if (!a)
            co_return;
        Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // The name is checked as well because the animator may still be in an earlier state whose
        // own time has passed 1. With the template's 0.25 s clip, polls at about 0.1 and 0.2 s
        // find 0.4 and 0.8, and the one at 0.3 s ends the wait.
        if (info.IsName("Exit") && info.normalizedTime >= 1.0f)
            co_return;
        co_await GetEngine().Delay(0.1);
    }
}

void DialogCrew::BuildTemplate(Engine::GameObject& root) {
    using namespace TemplateParts;
    ElementRoot(root);
    auto& dialog = root.AddComponent<DialogCrew>();
    auto pose = [](Engine::Color face, float mouth) {
        return Engine::RenderSprite(128, 128, [face, mouth](Engine::ShapePainter& p) {
            p.Circle({64, 64}, 60, {face});
            // Pixels run from the top: the eyes above, the mouth below them.
            p.Circle({44, 50}, 8, {Engine::Color::Black()});
            p.Circle({84, 50}, 8, {Engine::Color::Black()});
            // The lower edge stays at y = 96 and the height grows upward: mouth 18 covers 78 to
            // 96, mouth 6 covers 90 to 96.
            p.RoundedRect({34, 96 - mouth, 60, mouth}, mouth / 2, {Engine::Color::Black()});
        });
    };
    dialog._spriteNavyHappy = pose(Engine::Color::Hex(0xf2c14eff), 18);
    dialog._spriteNavyAngry = pose(Engine::Color::Hex(0xd9534fff), 6);
    dialog._spriteNavySurprised = pose(Engine::Color::Hex(0x9fc5e8ff), 24);
    dialog._spriteNavyAdvising = pose(Engine::Color::Hex(0x93c47dff), 10);
    dialog._spriteNavySatisfied = pose(Engine::Color::Hex(0xb4a7d6ff), 12);

    // One dialog box for every language: the crew at the left, the line beside it.
    Engine::GameObject& box = Rect(root, "DialogBox", {0, -200}, {760, 200});
    dialog._locDialogBox[""] = &box;
    auto& animator = box.AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    auto clip = [](const char* name, float length, bool loop, float fromY, float toY) {
        auto c = std::make_shared<Engine::AnimationClip>(name, length, loop);
        c->AddTransformTrack("", Engine::TransformProperty::ScaleY, {{0, fromY}, {length, toY}});
        return c;
    };
    // The layer starts in "Hidden", which holds the vertical scale at 0, so the box cannot be seen
    // until a trigger fires.
    Engine::AnimatorLayer layer{"Base", 1, {}, "Hidden", {}};
    layer.states = {{"Hidden", clip("Hidden", 0.1f, true, 0, 0), 1},
                    {"Entrance", clip("Entrance", 0.3f, false, 0, 1), 1},
                    {"ShowingText", clip("ShowingText", 0.2f, false, 0.9f, 1), 1},
                    {"Idle", clip("Idle", 1, true, 1, 1), 1},
                    {"Exit", clip("Exit", 0.25f, false, 1, 0), 1}};
    auto move = [](const char* from, const char* to, const char* trigger, float exitTime) {
        Engine::AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.trigger = trigger;
        t.exitTime = exitTime;
        return t;
    };
    // The moves to "Idle" have no trigger and wait for exit time 1, the end of the clip. "Exit"
    // has no timed move out, so the animator rests there and WaitUntilClosed can find the finished
    // state.
    layer.transitions = {move("", "Entrance", "Entrance", -1), move("", "ShowingText", "ShowingText", -1),
                         move("", "Exit", "Exit", -1), move("Entrance", "Idle", "", 1),
                         move("ShowingText", "Idle", "", 1)};
    controller->layers.push_back(layer);
    controller->parameters = {{"Entrance"}, {"ShowingText"}, {"Exit"}};
    animator.SetController(controller);

    Image(box, "Panel", {60, 0}, {640, 180}, Engine::Color::Hex(0x1d2b3aee)).SetRaycastTarget(false);
    Engine::UiImage& crew = Image(box, "ImgCrew", {-300, 20}, {180, 180}, Engine::Color::White());
    // Gives the box a picture even if its first line has a pose without one.
    crew.SetSprite(dialog._spriteNavyAdvising);
    crew.SetRaycastTarget(false);
    // A further box needs its image and text in these lists as well as its entry in _locDialogBox,
    // or ApplyTranslation finds no parts for it.
    dialog._imgCrewList.emplace_back(&crew);
    Engine::LocalizedLabel& line = Label(box, "TxtDialog", {70, 0}, {600, 160}, 24);
    dialog._txtDialogList.emplace_back(line.GetGameObject().GetComponent<Engine::UiText>());

    // Over everything: the transparent tap catcher.
    Engine::UiImage& overlay =
        Image(Fill(root, "Overlay"), "BtnOverlay", {0, 0}, {0, 0}, Engine::Color{0, 0, 0, 0});
    // Created with zero size, the image covers the screen area only through this stretch.
    overlay.GetGameObject().GetComponent<Engine::RectTransform>()->Stretch();
    dialog._btnOverlay = &overlay.GetGameObject().AddComponent<Engine::Button>();
}

}  // namespace Korvane::CxClient::UI
