/*
 * Carries out what the board and the guided tutorial ask to see and hear. Calls about a card go to
 * that card's HandCardView, mana and clock calls go to HUD objects held as references, and
 * messages, dialogs and pointers go to elements fetched from the UI container. Targets are looked
 * up at the time of the call, and a missing one turns the call into a no-op. ShowToast differs: it
 * still runs its callback, so that a waiting tutorial step goes on. Board positions pass through
 * OnElementCanvas before a pointer can use them.
 */
#include "client/main/BattlePresentation.h"

#include "client/app/GameController.h"
#include "client/app/audio/GameSounds.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/battle_view/CardPanel.h"
#include "client/battle_view/HandCardView.h"
#include "client/battle_view/ItemComponent.h"
#include "client/menu/small/StaticMusicPlayer.h"
#include "client/ui/elements/AlertSimple.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/elements/UIElementManager.h"

#include <optional>

namespace Korvane::CxClient::Main {

namespace {

// The service is looked up under the client's interface and cross-cast to the UI's own. The result
// is null when there is no such service or it does not implement the UI interface, so callers test
// it each time.
UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}

// A point of the board, as a point of the element canvas (canvas units from its bottom-left
// corner), where the pointers are placed: through the main camera to output pixels, then down
// by the canvas's scale.
std::optional<Engine::Vec3> OnElementCanvas(Vector2 board) {
    // Each lookup depends on the one before, and a null is carried down the chain. The single test
    // of camera and canvas below therefore also covers engine, view and canvasObject.
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    Engine::Presentation* view = engine ? Engine::Presentation::Of(*engine) : nullptr;
    Engine::Camera* camera = view ? view->MainCamera() : nullptr;
    Engine::GameObject* canvasObject =
        engine ? engine->FindWithTag(UI::UIElementManager::kCanvasTag) : nullptr;
    Engine::Canvas* canvas = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
    if (camera == nullptr || canvas == nullptr)
        return std::nullopt;
    // Output pixels count down from the top and the canvas counts up from its bottom, so y is
    // flipped before scaling. With an output 720 high, a scale of 1.5 and pixel (300, 180), the
    // offset from the canvas's position is 300 / 1.5 = 200 across and (720 - 180) / 1.5 = 360 up.
    const Engine::Vec2 pixel = camera->WorldToScreenPoint({board.x, board.y, 0});
    const float scale = canvas->ScaleFactor();
    const Engine::Vec3 origin = canvasObject->GetTransform().Position();
    return Engine::Vec3{origin.x + pixel.x / scale,
                        origin.y + (static_cast<float>(view->Renderer().Height()) - pixel.y) / scale, 0};
}

template <class T>
void Close() {
    // The activation test comes first, so closing an element that is not showing does nothing and
    // does not fetch it from the container.
    UI::IUIElementContainer* elements = Elements();
    if (elements == nullptr || !elements->IsElementActivated<T>())
        return;
    if (T* element = elements->GetElement<T>(true))
        elements->CloseElement(*element);
}

template <class T>
bool Showing() {
    // Without a container the answer is false, the same as for an element that is not activated.
    UI::IUIElementContainer* elements = Elements();
    return elements != nullptr && elements->IsElementActivated<T>();
}

}  // namespace

void BattlePresentation::DressCard(Engine::GameObject& card, CxShared::WeaponType kind, const std::string&,
                                   CxShared::ItemClass itemClass) {
    if (HandCardView* view = HandCardOf(card))
        view->Dress(kind, itemClass);
}

void BattlePresentation::SetCardMana(Engine::GameObject& card, int mana, int required) {
    if (HandCardView* view = HandCardOf(card))
        view->SetMana(mana, required);
}

void BattlePresentation::PlaySelectEffect(Engine::GameObject& card) {
    // The camp view is tested apart from the card view, since a card can have the one without the
    // other.
    if (HandCardView* view = HandCardOf(card); view && view->camp)
        view->camp->PlaySelectEffect();
}

void BattlePresentation::PlayDeselectEffectIfNeeded(Engine::GameObject& card) {
    if (HandCardView* view = HandCardOf(card); view && view->camp)
        view->camp->PlayDeselectEffectIfNeeded();
}

void BattlePresentation::SetMana(int mana) {
    // The reference is filled when the battle scene builds its HUD. Before that, and after the
    // scene is gone, the value is dropped and not kept for a later bar.
    if (CardPanel* bar = manaBar.Get())
        bar->SetMana(mana);
}

void BattlePresentation::SetManaUsageHighlight(int usage) {
    if (CardPanel* bar = manaBar.Get())
        bar->SetManaUsageHighlight(usage);
}

void BattlePresentation::SetManaText(const std::string& text) {
    if (Engine::UiText* t = manaText.Get())
        t->SetText(text);
}

void BattlePresentation::SetClockText(const std::string& text) {
    if (Engine::UiText* t = clockText.Get())
        t->SetText(text);
}

void BattlePresentation::ShowFloatingMessage(const std::string& term) {
    if (UI::IUIElementContainer* elements = Elements())
        if (auto* alert = elements->GetElement<UI::AlertSimple>(true, true))
            alert->ShowAlert(term);
}

void BattleTutorialUi::ShowCrewDialog(const std::string& term, CxShared::DialogCrewPos pose,
                                      std::function<void()> onClick) {
    // If the dialog cannot be had, onClick is dropped without being called, unlike the callback of
    // ShowToast.
    UI::IUIElementContainer* elements = Elements();
    UI::DialogCrew* dialog = elements ? elements->GetElement<UI::DialogCrew>(true, true) : nullptr;
    if (dialog == nullptr)
        return;
    dialog->ShowDialog(term, pose);
    dialog->SetOnClickOverlay(std::move(onClick));
}

void BattleTutorialUi::CloseCrewDialog() {
    Close<UI::DialogCrew>();
}

void BattleTutorialUi::ShowToast(const std::string& term, float seconds, std::function<void()> onFaded) {
    UI::IUIElementContainer* elements = Elements();
    UI::AlertSimple* alert = elements ? elements->GetElement<UI::AlertSimple>(true, true) : nullptr;
    if (alert == nullptr) {
        // This runs inside ShowToast, before it returns, so the caller must have its own state
        // ready before the call. The test is needed because calling an empty std::function throws.
        if (onFaded)
            onFaded();  // nothing to wait for
        return;
    }
    alert->ShowAlert(term, seconds, std::move(onFaded));
}

void BattleTutorialUi::ShowDragHint(Vector2 from, Vector2 to, std::function<void()> onBeginDrag) {
    UI::IUIElementContainer* elements = Elements();
    UI::PointerDragging* hint = elements ? elements->GetElement<UI::PointerDragging>(true, true) : nullptr;
    if (hint == nullptr)
        return;
    // Both ends are converted once, at the call. If either has no place on the canvas, the drag is
    // not started.
    const auto start = OnElementCanvas(from), end = OnElementCanvas(to);
    if (!start || !end)
        return;
    // The wrapper drops the position the hint reports. It is itself never empty, so an absent
    // onBeginDrag has to be tested inside it.
    hint->Drag(*start, *end, {}, [onBeginDrag](Engine::Vec2) {
        if (onBeginDrag)
            onBeginDrag();
    });
}

void BattleTutorialUi::CloseDragHint() {
    Close<UI::PointerDragging>();
}
bool BattleTutorialUi::DragHintShowing() const {
    return Showing<UI::PointerDragging>();
}

void BattleTutorialUi::PointTo(Engine::GameObject& target, float size, bool maskTheRest,
                               std::function<void()> onTap) {
    UI::IUIElementContainer* elements = Elements();
    UI::PointerSinglePoint* pointer =
        elements ? elements->GetElement<UI::PointerSinglePoint>(true, true) : nullptr;
    if (pointer == nullptr)
        return;
    // A target in the world is pointed at through a marker at its place on the element canvas.
    if (target.GetComponentInParent<Engine::Canvas>() == nullptr) {
        // Only x and y are kept, as the board is a flat plane and OnElementCanvas takes z as 0.
        const Engine::Vec3 world = target.GetTransform().Position();
        const auto at = OnElementCanvas({world.x, world.y});
        Engine::GameObject* canvas =
            Engine::GameEngine::Current()->FindWithTag(UI::UIElementManager::kCanvasTag);
        if (!at || canvas == nullptr)
            return;
        // One marker serves all world targets: it is made on first need as a child of the element
        // canvas and moved on later calls. Should the canvas take it along when destroyed, the
        // reference reads as absent and a new one is made.
        if (!marker_) {
            marker_ = Engine::GameEngine::Current()->CreateObject("PointerTarget", canvas);
            marker_->AddComponent<Engine::RectTransform>();
        }
        // The marker is placed once per call and does not follow a target that moves afterwards.
        marker_->GetTransform().SetPosition(*at);
        pointer->PointTo(*marker_, std::move(onTap), size, maskTheRest);
        return;
    }
    // A target already under a canvas is handed over directly, with no marker between.
    pointer->PointTo(target, std::move(onTap), size, maskTheRest);
}

void BattleTutorialUi::ClosePointer() {
    Close<UI::PointerSinglePoint>();
}
bool BattleTutorialUi::PointerShowing() const {
    return Showing<UI::PointerSinglePoint>();
}

namespace {
void PlayEffect(std::string_view name) {
    // Without a running engine there is nothing to play on, so the sound is skipped.
    if (Engine::GameEngine* engine = Engine::GameEngine::Current())
        UI::PlayEffectOnce(*engine, Sounds::Effect(name), {});
}
}  // namespace

void BattlePresentation::PlayCardSpawnSound() {
    PlayEffect("Deck/CardUsing");
}

void BattlePresentation::PlayCardSelectSound() {
    PlayEffect("Deck/CardClick");
}

void BattlePresentation::PlayOutroTrack() {
    if (MusicPlayer* music = MusicPlayer::instance())
        music->playOutroTrack();
}

}  // namespace Korvane::CxClient::Main
