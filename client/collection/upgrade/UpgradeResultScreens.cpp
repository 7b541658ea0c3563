/*
 * Builds the upgrade screens' object trees in code and opens the screens on request.
 * RegisterUpgradeTemplates ties three builders to their template addresses; each builder creates
 * the objects, adds the components and fills in the panel's public references, which the panel
 * code then works through. The UpgradeResultScreens methods find the finished panel, on a given
 * screen or through the element container, and pass the upgrade's data on. Registration has to
 * come before a screen or line is requested by its address.
 */
#include "client/collection/upgrade/UpgradeResultScreens.h"

#include "client/app/GameController.h"
#include "client/app/audio/GameSounds.h"
#include "client/collection/info/ItemInfoPanel.h"
#include "client/collection/info/ItemInfoTemplates.h"
#include "client/collection/upgrade/PanelUpgrade.h"
#include "client/collection/upgrade/PanelUpgradePlayerXP.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/elements/UIElementManager.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using namespace UI::TemplateParts;
using InfoPanel::MainMap;
using InfoPanel::PlainText;

namespace {

// Used both to register the stat line and as the card panel's default line address, so the two
// cannot drift apart.
constexpr const char* kStatLineTemplate = "Assets/Prefabs/DeckSelection/PanelUpgradeStatLine.prefab";

// Serves as a template builder of its own and also fills the level-up panel's line children, so a
// layout change here affects both screens.
void BuildStatLine(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({420, 40});
    auto& line = root.AddComponent<PanelUpgradeStatLine>();
    line.statName = &Label(root, "TxtStatName", {-120, 0}, {180, 36}, 20);
    line.amount = &PlainText(root, "TxtAmount", {50, 0}, {120, 36}, 20);
    line.increase = &PlainText(root, "TxtIncrease", {160, 0}, {100, 36}, 20);
    // The animation sits on the increase text's own object, below the line's root, where
    // PrintStat's walk over the children finds it to disable it.
    line.increaseAnimation = &line.increase->GetGameObject().AddComponent<Engine::TextAnimation>();
    line.increaseAnimation->text = line.increase;
}

// The card's entrance: it grows in, the stat lines start printing, then its level turns to the
// new one; "Skip" cuts to the end. The panel waits on these two events.
Engine::AnimatorControllerPtr CardPreviewController() {
    // Built on the first call and then shared by every card preview, so a change to the controller
    // at run time would reach all of them.
    static Engine::AnimatorControllerPtr shared = [] {
        constexpr float kLength = 1.2f;
        auto clip = std::make_shared<Engine::AnimationClip>("Entrance", kLength, false);
        // An empty path means the animated object itself, here the card. It grows from 0.6 to full
        // size in the first 0.4 seconds, before any of the events below.
        clip->AddTransformTrack("", Engine::TransformProperty::ScaleX, {{0, 0.6f}, {0.4f, 1}});
        clip->AddTransformTrack("", Engine::TransformProperty::ScaleY, {{0, 0.6f}, {0.4f, 1}});
        clip->AddEvent({0.5f, "PlayParticleSystem_OnAnimEvent", 0, 0, ""});
        // The event order is sparks at 0.5 seconds, stat printing at 0.6 and the level change at
        // 1.2, the clip's end. The strings must match the helper's method names and its message
        // names, as the compiler does not check them.
        clip->AddEvent({0.6f, "NotifyEvent_OnAnimEvent", 0, 0, "UIE_UpgradePanel_OnStatPrintStarted"});
        clip->AddEvent(
            {kLength, "NotifyEvent_OnAnimEvent", 0, 0, "UIE_UpgradePanel_OnIncreaseUnitLvlFinished"});
        auto controller = std::make_shared<Engine::AnimatorController>();
        // The state and parameter names are the same as the enumerators in PanelUpgrade, so
        // renaming one side means renaming the other. Idle has no clip; it is reached from
        // Entrance without a trigger, or through Skip.
        controller->layers.push_back(
            {"Base",
             1,
             {{"Entrance", clip, 1}, {"Idle", nullptr, 1}},
             "Entrance",
             {{"Entrance", "Idle", "", 1, "", true}, {"", "Idle", "Skip", -1, "", true}}});
        controller->parameters.push_back({"Entrance", Engine::AnimatorParameterType::Trigger, 0});
        controller->parameters.push_back({"Skip", Engine::AnimatorParameterType::Trigger, 0});
        return Engine::AnimatorControllerPtr(controller);
    }();
    return shared;
}

void BuildPanelUpgrade(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    auto& panel = root.AddComponent<PanelUpgrade>();
    panel.successSound = &Sounds::AddEffectSource(root);
    panel.successSound->SetClip(Sounds::Effect("Upgrade/Success"));
    Engine::Button& background = Fill(root, "Background").AddComponent<Engine::Button>();
    background.GetGameObject().AddComponent<Engine::UiImage>().SetColor(Engine::Color{0, 0, 0, 0.7f});
    panel.background = &background;
    // The handler keeps a Ref instead of a pointer, so a click that arrives after the panel is
    // gone does nothing.
    Engine::Ref<PanelUpgrade> self(&panel);
    background.OnClick.Subscribe([self] {
        if (PanelUpgrade* p = self.Get())
            p->BtnBackground_OnClick();
    });
    Engine::GameObject& card = Rect(root, "Card", {-220, 40}, {200, 260});
    // The animator and the event helper share the card object, so the clip scales only the card
    // and its children; the background, stat lines and bar keep their size.
    panel.cardPreviewAnimator = &card.AddComponent<Engine::Animator>();
    panel.cardPreviewAnimator->SetController(CardPreviewController());
    panel.cardPreviewEvents = &card.AddComponent<AnimationEventHelper>();
    panel.cardBorder = &Image(card, "Border", {0, 0}, {200, 260}, Engine::Color::White());
    panel.cardImage = &Image(card, "Portrait", {0, 20}, {170, 170}, Engine::Color::White());
    panel.classIcon = &Image(card, "Class", {-80, 110}, {36, 36}, Engine::Color::White());
    panel.cardTitle = &Label(card, "TxtTitle", {0, -90}, {200, 36}, 22);
    panel.cardLevelText = &PlainText(card, "TxtLevel", {0, -120}, {200, 30}, 20);
    Engine::GameObject& lines = Rect(root, "StatLines", {160, 60}, {440, 240});
    lines.AddComponent<Engine::VerticalLayoutGroup>();
    panel.statLineHolder = &lines;
    // No per-language addresses are entered in lineTemplates, so every language uses this one.
    panel.defaultLineTemplate = kStatLineTemplate;
    Engine::GameObject& bar = Rect(root, "XpBar", {0, -180}, {500, 30});
    bar.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x203040ff));
    panel.xpBar = &Image(bar, "Fill", {0, 0}, {500, 30}, Engine::Color::Hex(0x3fa0ffff));
    // The Filled type lets the panel show part of the bar by its fill amount, without resizing the
    // image.
    panel.xpBar->SetType(Engine::ImageType::Filled);
    panel.xpText = &PlainText(bar, "TxtXp", {0, 0}, {500, 30}, 18);
    panel.playerLevelText = &PlainText(bar, "TxtPlayerLevel", {-280, 0}, {50, 50}, 24);
    Engine::GameObject& particles = Rect(root, "XpParticles", {-220, 40}, {10, 10});
    auto& attractor = particles.AddComponent<Engine::ParticleAttractor>();
    attractor.particles = &particles.AddComponent<Engine::ParticleSystem>();
    // The bar is the sparks' goal, and their first arrival there is the panel's cue to start
    // filling it.
    attractor.target = &bar;
    panel.xpAttractor = &attractor;
    // A burst of experience sparks, played by the card's entrance, flies to the bar.
    Engine::ParticleSystem::Settings& sparks = attractor.particles->Main();
    sparks.bursts = {{0, 12}};
    sparks.startLifetime = 3;
    sparks.startColor = Engine::Color::Hex(0x7fd0ffff);
    sparks.endColor = Engine::Color::Hex(0x7fd0ffff);
    // Gives the helper the particle system that the clip's event at 0.5 seconds is to play;
    // without this entry the event would have nothing to start.
    panel.cardPreviewEvents->_particleList = {Engine::Ref<Engine::Component>(attractor.particles.Get())};
    Engine::LocalizedLabel& tap = Label(root, "TxtTapToContinue", {0, -240}, {500, 30}, 20);
    tap.SetTerm("UI/UIE_TapToContinue");
    panel.tapToContinue = &tap.GetGameObject();
    // Starts hidden, so the prompt is not on view before the panel turns it on.
    tap.GetGameObject().SetActive(false);
    // The panel stores these maps as plain pointers and does not own them, so they must outlive
    // it.
    panel.statNameMap = MainMap<SOMapLocalizeItemStat>(root);
    panel.boarderImageMap = MainMap<SOMapSpriteRarity>(root);
    panel.itemTypeImageMap = MainMap<SOMapSpriteItemClass>(root);
    panel.portraitMap = MainMap<SOMapSpriteWeaponType>(root);
}

void BuildLevelUpLine(Engine::GameObject& holder, const char* term) {
    // The child's name is the language code that PanelUpgradePlayerXP looks for. As the holder's
    // only child it is also the fallback, so "de" ends up with this line too.
    Engine::GameObject& child = Rect(holder, "en", {0, 0}, {420, 40});
    BuildStatLine(child);
    // The term has to be set here, because the panel reads it back from the line when it prints.
    child.GetComponent<PanelUpgradeStatLine>()->statName->SetTerm(term);
}

void BuildPanelUpgradePlayerXP(Engine::GameObject& root) {
    ElementRoot(root);
    Engine::Button& background = Fill(root, "Background").AddComponent<Engine::Button>();
    background.GetGameObject().AddComponent<Engine::UiImage>().SetColor(Engine::Color{0, 0, 0, 0.7f});
    auto& panel = root.AddComponent<PanelUpgradePlayerXP>();
    panel.background = &background;
    // The animator and the event helper share the root object, as the panel's animationEvents
    // field expects.
    panel.animator = &root.AddComponent<Engine::Animator>();
    panel.animationEvents = &root.AddComponent<AnimationEventHelper>();
    Label(root, "TxtTitle", {0, 160}, {500, 44}, 30).SetTerm("UI/UIE_PlayerLevelUp");
    panel.playerLevelText = &PlainText(root, "TxtPlayerLevel", {0, 90}, {120, 80}, 48);
    panel.healthLineHolder = &Rect(root, "HealthLine", {0, 10}, {420, 40});
    BuildLevelUpLine(*panel.healthLineHolder, "UI/UIE_BaseHealth");
    panel.damageLineHolder = &Rect(root, "DamageLine", {0, -40}, {420, 40});
    BuildLevelUpLine(*panel.damageLineHolder, "UI/UIE_BaseDamage");
}

}  // namespace

void UpgradeResultScreens::ShowUpgradePanel(UIComponent& screen, const ItemController& item, int addedXP,
                                            int previousLvl) {
    if (PanelUpgrade* panel = screen.GetGameObject().GetComponent<PanelUpgrade>())
        panel->ShowUpgradePanel(item, addedXP, previousLvl);
}

void UpgradeResultScreens::ShowPlayerLevelUp(const InfoPanel::UIDataPanelUpgradePlayerXP& data) {
    // A dynamic_cast of a null pointer gives null, so a missing service and a container of another
    // type both end in the same null check below.
    auto* elements = dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
    if (PanelUpgradePlayerXP* panel = elements ? elements->GetElement<PanelUpgradePlayerXP>() : nullptr)
        panel->ShowUpgradePanel(data);
}

void RegisterUpgradeTemplates(Engine::GameEngine& engine) {
    engine.Templates().Register(InfoPanel::ItemInfoPanel::kUpgradePageAddress, &BuildPanelUpgrade);
    engine.Templates().Register(kStatLineTemplate, &BuildStatLine);
    // The address comes from a default-constructed UIElementTemplateRefs, so this registration
    // follows the default value of that field.
    engine.Templates().Register(UI::UIElementTemplateRefs{}.PanelUpgradePlayerXP, &BuildPanelUpgradePlayerXP);
}

}  // namespace Korvane::CxClient::DeckSelectionV2
