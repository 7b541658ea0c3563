/*
 * Builds the emote HUD in code: painted sprites, one template per emote address, the two bubbles,
 * the picker and the mute button. Registration has to come before the picker starts and before a
 * bubble shows a code, since both skip addresses the engine does not know. Dressing the HUD then
 * creates the components and wires them together, with one mute component shared by the handler
 * and the picker. The maps and other linked objects are kept as plain pointers, so they must
 * outlive the HUD.
 */
#include "client/battle_view/emotes/EmoteHudTemplates.h"

#include <cmath>
#include <functional>

#include "client/battle_view/emotes/BattleEmote.h"
#include "client/battle_view/emotes/BattleEmoteHandler.h"
#include "client/battle_view/emotes/BattleEmoteMute.h"
#include "client/battle_view/emotes/BattleEmotePreview.h"
#include "client/battle_view/emotes/BattleEmoteSelectionMenu.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Battle::Emote {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::ShapePainter;
using Engine::Vec2;

namespace {

namespace Parts = UI::TemplateParts;

// A round face whose colour and mouth follow the code, so that each emote looks its own.
Engine::SpritePtr Face(const std::string& code) {
    // The standard hash may differ between library implementations, so a code's face is steady
    // within one build but not necessarily across platforms.
    const std::size_t h = std::hash<std::string>{}(code);
    // Seven hash bits go to each of red, green and blue, and the fixed top bit keeps every channel
    // at 0x80 or more, so the dark features stand out. A hash ending in 345678 gives b4d6f8 with
    // full alpha.
    const Color skin = Color::Hex(static_cast<std::uint32_t>(0x808080ff | ((h & 0x7f7f7f) << 8)));
    const float smile = static_cast<float>(static_cast<int>(h >> 24) % 3) - 1;  // -1 sad, 0 flat, 1 happy
    return Engine::RenderSprite(96, 96, [=](ShapePainter& p) {
        p.Circle({48, 48}, 44, {skin, Color::Hex(0x202020ff), 3});
        p.Circle({34, 38}, 6, {Color::Hex(0x202020ff)});
        p.Circle({62, 38}, 6, {Color::Hex(0x202020ff)});
        // The y axis points down: for a smile of 1 the corners lie at 60 and the middle at 72, for
        // -1 the other way round, and for 0 all at 66.
        p.Line({30, 66 - 6 * smile}, {48, 66 + 6 * smile}, 5, {Color::Hex(0x202020ff)});
        p.Line({48, 66 + 6 * smile}, {66, 66 - 6 * smile}, 5, {Color::Hex(0x202020ff)});
    });
}

// The picker's button: a speech bubble with a smile (grey while the emotes are muted).
Engine::SpritePtr OpenButtonSprite(bool active) {
    const Color fill = Color::Hex(active ? 0x3a7ad0ffu : 0x505860ffu);
    return Engine::RenderSprite(72, 72, [fill](ShapePainter& p) {
        const Engine::ShapeStyle outline{fill, Color::Hex(0xf0f0f0ff), 3};
        // The tail is painted first, so the bubble's body covers its upper edge and the two read
        // as one shape.
        p.Polygon({{18, 52}, {14, 68}, {34, 54}}, outline);
        p.RoundedRect({4, 6, 64, 50}, 16, outline);
        const Color ink = Color::Hex(0xf0f0f0ff);
        p.Circle({26, 24}, 4, {ink});
        p.Circle({46, 24}, 4, {ink});
        p.Line({24, 36}, {36, 42}, 4, {ink});
        p.Line({36, 42}, {48, 36}, 4, {ink});
    });
}

// The mute toggle: a loudspeaker, with sound waves while the enemy's emotes show, crossed out
// while they are muted.
Engine::SpritePtr SpeakerSprite(bool muted) {
    return Engine::RenderSprite(48, 48, [muted](ShapePainter& p) {
        const Color ink = Color::Hex(muted ? 0xe06060ffu : 0x80e080ffu);
        p.Polygon({{6, 18}, {16, 18}, {28, 6}, {28, 42}, {16, 30}, {6, 30}}, {ink});
        if (muted) {
            p.Line({33, 16}, {45, 32}, 4, {ink});
            p.Line({45, 16}, {33, 32}, 4, {ink});
        } else {
            // Two arcs right of the cone, each of a few straight pieces.
            for (float radius : {10.0f, 17.0f}) {
                // Both arcs are centred on (28, 24), the middle of the cone's open side, and start
                // at -0.9 radians.
                Vec2 last{28 + radius * std::cos(-0.9f), 24 + radius * std::sin(-0.9f)};
                for (int i = 1; i <= 6; ++i) {
                    // Six steps of 0.3 radians lead from -0.9 to 0.9. At the third the angle is 0,
                    // which puts the point at x 38 on the inner arc and x 45 on the outer, still
                    // inside the 48-wide sprite.
                    const float a = -0.9f + 1.8f * static_cast<float>(i) / 6;
                    const Vec2 next{28 + radius * std::cos(a), 24 + radius * std::sin(a)};
                    p.Line(last, next, 3, {ink});
                    last = next;
                }
            }
        }
    });
}

void BuildEmote(GameObject& root, const std::string& code) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({96, 96});
    root.AddComponent<Engine::UiImage>().SetSprite(Face(code));
    // ShowNext looks for this component to raise its show event; nothing is subscribed to the
    // event here.
    root.AddComponent<BattleEmote>();
}

// Idle until "Show"; the show clip calls ShowingFinished at its end.
Engine::AnimatorControllerPtr BubbleController() {
    // Built on first use and then shared by both bubbles.
    static Engine::AnimatorControllerPtr shared = [] {
        auto clip = std::make_shared<Engine::AnimationClip>("Show", kEmoteShowSeconds, false);
        // Placed at the clip's full length. The name must match the one OnAnimationEvent compares
        // with, or the bubble would stay in its showing state and its queue would stop.
        clip->AddEvent({kEmoteShowSeconds, "ShowingFinished", 0, 0, ""});
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->layers.push_back(
            {"Base",
             1,
             {{"Idle", nullptr, 1}, {"Show", clip, 1}},
             "Idle",
             {{"", "Show", "Show", -1, "", true}, {"Show", "Idle", "", 1, "", true}}});
        // The bubble sets its trigger only if the controller has a parameter of this name.
        controller->parameters.push_back({"Show", Engine::AnimatorParameterType::Trigger, 0});
        return Engine::AnimatorControllerPtr(controller);
    }();
    return shared;
}

BattleEmotePreview& Bubble(GameObject& hud, const char* name, Vec2 at, const EmoteHudLinks& links) {
    GameObject& o = Parts::Rect(hud, name, at, {120, 120});
    auto& preview = o.AddComponent<BattleEmotePreview>();
    // The emotes get a parent of their own, because ShowingFinished deactivates all of that
    // parent's children.
    preview.emoteParent = Ref<GameObject>(&Parts::Rect(o, "Emote", {0, 0}, {96, 96}));
    // The animator sits on the same object as the preview, which is where the clip's event is
    // received.
    auto& animator = o.AddComponent<Engine::Animator>();
    animator.SetController(BubbleController());
    preview.animator = Ref<Engine::Animator>(&animator);
    preview.textEmotesMap = links.textEmotes;
    preview.imageEmotesMap = links.imageEmotes;
    return preview;
}

// The picker's grow and shrink; the shrink closes the menu at its end.
void MenuAnimations(Engine::TweenSet& set, Ref<GameObject> menu) {
    // Returns a function that makes a new tween on demand, so the same entry can be restarted any
    // number of times.
    auto scaleTween = [menu](float from, float to, bool closes) {
        return [menu, from, to, closes](Engine::TweenManager& tweens, GameObject&) -> Engine::TweenPtr {
            // The start value is the fixed one, not the menu's present scale: opening grows from 0
            // to 1 and closing shrinks from 1 to 0, each in 0.2 s.
            auto t = tweens.Value([from] { return from; },
                                  [menu](float v) {
                                      if (menu)
                                          menu->GetTransform().SetLocalScale({v, v, 1});
                                  },
                                  to, 0.2f);
            // An animated Hide leaves the menu active and counts on this callback to close it.
            if (closes) {
                t->OnComplete([menu] {
                    if (menu)
                        menu->SetActive(false);
                });
            }
            return t;
        };
    };
    set.Add({BattleEmoteSelectionMenu::kShowingAnimation, scaleTween(0, 1, false)});
    set.Add({BattleEmoteSelectionMenu::kHidingAnimation, scaleTween(1, 0, true)});
}

}  // namespace

void RegisterEmoteTemplates(Engine::GameEngine& engine, const SOMapTemplateString& map) {
    for (const auto& entry : map.Map()) {
        // A template already registered under the address is kept, so authored ones take
        // precedence, and of two entries sharing an address the first decides the face.
        if (entry.Value.address.empty() || engine.Templates().Contains(entry.Value.address))
            continue;
        // The code is copied into the builder, which may run long after this loop.
        engine.Templates().Register(entry.Value.address,
                                    [code = entry.Key](GameObject& root) { BuildEmote(root, code); });
    }
}

BattleEmoteHandler& DressEmoteHud(GameObject& hud, const EmoteHudLinks& links) {
    Parts::ElementRoot(hud);
    auto& handler = hud.AddComponent<BattleEmoteHandler>();
    handler.mainObject = Ref<GameObject>(&hud);
    handler.tutorial = links.tutorial;
    handler.botEmotesMap = links.bot;
    handler.analytics = links.analytics;
    handler.our = Ref<BattleEmotePreview>(&Bubble(hud, "OurBubble", {-380, -150}, links));
    handler.enemy = Ref<BattleEmotePreview>(&Bubble(hud, "EnemyBubble", {380, 160}, links));

    // The picker sits on this holder and not on the menu, so its cooldown keeps counting while the
    // menu is inactive.
    GameObject& pickerObject = Parts::Rect(hud, "Picker", {0, 0}, {0, 0});
    auto& picker = pickerObject.AddComponent<BattleEmoteSelectionMenu>();
    picker.handler = Ref<BattleEmoteHandler>(&handler);
    picker.textEmotesMap = links.textEmotes;
    picker.imageEmotesMap = links.imageEmotes;
    picker.scale = 0.6f;

    // Wide enough for a row of six; its right edge on the frame's.
    GameObject& menu = Parts::Rect(pickerObject, "Menu", {145, -60}, {660, 200});
    menu.AddComponent<Engine::UiImage>().SetColor(Color::Hex(0x1a2230e0));
    picker.menu = Ref<GameObject>(&menu);
    auto row = [&](const char* name, float y) {
        // Six buttons of 96 and five gaps of 8 take 616 of the 640 even before scaling. With
        // centres at 45 and -45 and a height of 80, the two rows leave a gap of 10 between them.
        GameObject& r = Parts::Rect(menu, name, {0, y}, {640, 80});
        auto& layout = r.AddComponent<Engine::HorizontalLayoutGroup>();
        layout.spacing = 8;
        return Ref<GameObject>(&r);
    };
    picker.textEmoteParent = row("Texts", 45);
    picker.imageEmoteParent = row("Pictures", -45);
    MenuAnimations(pickerObject.AddComponent<Engine::TweenSet>(), picker.menu);

    Engine::UiImage& open = Parts::Image(pickerObject, "Open", {436, -196}, {72, 72}, Color::White());
    open.SetSprite(OpenButtonSprite(true));
    Ref<BattleEmoteSelectionMenu> self(&picker);
    open.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->ToggleShow();
    });
    // This button and its muted twin share one place; RefreshButtons shows one of them at a time.
    picker.activeButton = Ref<GameObject>(&open.GetGameObject());
    Engine::UiImage& openMuted =
        Parts::Image(pickerObject, "OpenMuted", {436, -196}, {72, 72}, Color::White());
    openMuted.SetSprite(OpenButtonSprite(false));
    picker.inactiveButton = Ref<GameObject>(&openMuted.GetGameObject());

    // The mute button shows beside the picker's button while the picker is open; hidden, it slides
    // out of its masked place and neither shows nor takes taps.
    GameObject& muteObject = Parts::Rect(hud, "Mute", {356, -196}, {72, 72});
    // The mask is 72 wide, so it spans -36 to 36. The 60-wide button, slid out by 200, covers -230
    // to -170 and is clipped entirely.
    muteObject.AddComponent<Engine::RectMask>();
    auto& mute = muteObject.AddComponent<BattleEmoteMute>();
    Engine::UiImage& muteButton =
        Parts::Image(muteObject, "MuteButton", {0, 0}, {60, 60}, Color::Hex(0x303a48ff));
    mute.buttonParent = Ref<GameObject>(&muteButton.GetGameObject());
    for (bool muted : {false, true}) {
        Engine::UiImage& indicator = Parts::Image(muteButton.GetGameObject(), muted ? "Muted" : "Unmuted",
                                                  {0, 0}, {44, 44}, Color::White());
        indicator.SetSprite(SpeakerSprite(muted));
        // The picture lies on top of the button, so it must let taps through to it.
        indicator.SetRaycastTarget(false);
        (muted ? mute.mutedIndicator : mute.unmutedIndicator) = Ref<GameObject>(&indicator.GetGameObject());
    }
    Ref<BattleEmoteMute> muteRef(&mute);
    // The toggle comes first, because RefreshButtons reads the new mute state to choose the button
    // and to close the picker.
    muteButton.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([muteRef, self] {
        if (muteRef)
            muteRef->ToggleMute();
        if (self)
            self->RefreshButtons();
    });
    handler.muteHandler = muteRef;
    picker.mute = muteRef;

    // Added after the menu and the buttons so that it lies over them. It is far larger than the
    // picker and almost transparent, and it stays inactive until a pick starts the cooldown.
    Engine::UiImage& blocker =
        Parts::Image(pickerObject, "InputBlocker", {0, 0}, {4000, 4000}, Color{0, 0, 0, 0.01f});
    picker.inputBlocker = Ref<GameObject>(&blocker.GetGameObject());
    blocker.GetGameObject().SetActive(false);
    return handler;
}

}  // namespace Korvane::CxClient::Battle::Emote
