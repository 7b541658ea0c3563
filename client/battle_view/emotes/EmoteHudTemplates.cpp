#include "client/battle_view/emotes/EmoteHudTemplates.h"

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
    const std::size_t h = std::hash<std::string>{}(code);
    const Color skin = Color::Hex(static_cast<std::uint32_t>(0x808080ff | ((h & 0x7f7f7f) << 8)));
    const float smile = static_cast<float>(static_cast<int>(h >> 24) % 3) - 1;  // -1 sad, 0 flat, 1 happy
    return Engine::RenderSprite(96, 96, [=](ShapePainter& p) {
        p.Circle({48, 48}, 44, {skin, Color::Hex(0x202020ff), 3});
        p.Circle({34, 38}, 6, {Color::Hex(0x202020ff)});
        p.Circle({62, 38}, 6, {Color::Hex(0x202020ff)});
        p.Line({30, 66 - 6 * smile}, {48, 66 + 6 * smile}, 5, {Color::Hex(0x202020ff)});
        p.Line({48, 66 + 6 * smile}, {66, 66 - 6 * smile}, 5, {Color::Hex(0x202020ff)});
    });
}

void BuildEmote(GameObject& root, const std::string& code) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({96, 96});
    root.AddComponent<Engine::UiImage>().SetSprite(Face(code));
    root.AddComponent<BattleEmote>();
}

// Idle until "Show"; the show clip calls ShowingFinished at its end.
Engine::AnimatorControllerPtr BubbleController() {
    static Engine::AnimatorControllerPtr shared = [] {
        auto clip = std::make_shared<Engine::AnimationClip>("Show", kEmoteShowSeconds, false);
        clip->AddEvent({kEmoteShowSeconds, "ShowingFinished", 0, 0, ""});
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->layers.push_back(
            {"Base",
             1,
             {{"Idle", nullptr, 1}, {"Show", clip, 1}},
             "Idle",
             {{"", "Show", "Show", -1, "", true}, {"Show", "Idle", "", 1, "", true}}});
        controller->parameters.push_back({"Show", Engine::AnimatorParameterType::Trigger, 0});
        return Engine::AnimatorControllerPtr(controller);
    }();
    return shared;
}

BattleEmotePreview& Bubble(GameObject& hud, const char* name, Vec2 at, const EmoteHudLinks& links) {
    GameObject& o = Parts::Rect(hud, name, at, {120, 120});
    auto& preview = o.AddComponent<BattleEmotePreview>();
    preview.emoteParent = Ref<GameObject>(&Parts::Rect(o, "Emote", {0, 0}, {96, 96}));
    auto& animator = o.AddComponent<Engine::Animator>();
    animator.SetController(BubbleController());
    preview.animator = Ref<Engine::Animator>(&animator);
    preview.textEmotesMap = links.textEmotes;
    preview.imageEmotesMap = links.imageEmotes;
    return preview;
}

// The picker's grow and shrink; the shrink closes the menu at its end.
void MenuAnimations(Engine::TweenSet& set, Ref<GameObject> menu) {
    auto scaleTween = [menu](float from, float to, bool closes) {
        return [menu, from, to, closes](Engine::TweenManager& tweens, GameObject&) -> Engine::TweenPtr {
            auto t = tweens.Value([from] { return from; },
                                  [menu](float v) {
                                      if (menu)
                                          menu->GetTransform().SetLocalScale({v, v, 1});
                                  },
                                  to, 0.2f);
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
        if (entry.Value.address.empty() || engine.Templates().Contains(entry.Value.address))
            continue;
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
    handler.enemy = Ref<BattleEmotePreview>(&Bubble(hud, "EnemyBubble", {380, 170}, links));

    GameObject& pickerObject = Parts::Rect(hud, "Picker", {0, 0}, {0, 0});
    auto& picker = pickerObject.AddComponent<BattleEmoteSelectionMenu>();
    picker.handler = Ref<BattleEmoteHandler>(&handler);
    picker.textEmotesMap = links.textEmotes;
    picker.imageEmotesMap = links.imageEmotes;
    picker.scale = 0.6f;

    GameObject& menu = Parts::Rect(pickerObject, "Menu", {300, -80}, {440, 200});
    menu.AddComponent<Engine::UiImage>().SetColor(Color::Hex(0x1a2230e0));
    picker.menu = Ref<GameObject>(&menu);
    auto row = [&](const char* name, float y) {
        GameObject& r = Parts::Rect(menu, name, {0, y}, {420, 80});
        auto& layout = r.AddComponent<Engine::HorizontalLayoutGroup>();
        layout.spacing = 8;
        return Ref<GameObject>(&r);
    };
    picker.textEmoteParent = row("Texts", 45);
    picker.imageEmoteParent = row("Pictures", -45);
    MenuAnimations(pickerObject.AddComponent<Engine::TweenSet>(), picker.menu);

    Engine::UiImage& open = Parts::Image(pickerObject, "Open", {440, -220}, {72, 72}, Color::Hex(0x3a7ad0ff));
    Ref<BattleEmoteSelectionMenu> self(&picker);
    open.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->ToggleShow();
    });
    picker.activeButton = Ref<GameObject>(&open.GetGameObject());
    picker.inactiveButton = Ref<GameObject>(
        &Parts::Image(pickerObject, "OpenMuted", {440, -220}, {72, 72}, Color::Hex(0x505860ff))
             .GetGameObject());

    GameObject& muteObject = Parts::Rect(hud, "Mute", {0, 0}, {0, 0});
    auto& mute = muteObject.AddComponent<BattleEmoteMute>();
    Engine::UiImage& muteButton =
        Parts::Image(muteObject, "MuteButton", {350, -220}, {60, 60}, Color::Hex(0x303a48ff));
    mute.buttonParent = Ref<GameObject>(&muteButton.GetGameObject());
    mute.unmutedIndicator = Ref<GameObject>(
        &Parts::Image(muteButton.GetGameObject(), "Unmuted", {0, 0}, {36, 36}, Color::Hex(0x80e080ff))
             .GetGameObject());
    mute.mutedIndicator = Ref<GameObject>(
        &Parts::Image(muteButton.GetGameObject(), "Muted", {0, 0}, {36, 36}, Color::Hex(0xe06060ff))
             .GetGameObject());
    Ref<BattleEmoteMute> muteRef(&mute);
    muteButton.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([muteRef, self] {
        if (muteRef)
            muteRef->ToggleMute();
        if (self)
            self->RefreshButtons();
    });
    handler.muteHandler = muteRef;
    picker.mute = muteRef;

    Engine::UiImage& blocker =
        Parts::Image(pickerObject, "InputBlocker", {0, 0}, {4000, 4000}, Color{0, 0, 0, 0.01f});
    picker.inputBlocker = Ref<GameObject>(&blocker.GetGameObject());
    blocker.GetGameObject().SetActive(false);
    return handler;
}

}  // namespace Korvane::CxClient::Battle::Emote
