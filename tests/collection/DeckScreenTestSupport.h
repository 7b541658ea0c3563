/*
 * Sets up, opens and drives the deck screen for tests. The fixture's constructor prepares the
 * cached profile, the tutorial and the templates; a test may then change the profile before Open
 * builds the screen from it. Cards, slots and popup are read back through the screen's own
 * objects, while taps travel through the real input. What leaves the screen is caught in two logs:
 * commands in the fixture's report sink, panel openings in one static record.
 */
#pragma once
// The deck screen opened from its built-in template on the UI test engine, over the default cached
// records (a deck of 5 in 9 slots) plus a few owned cards outside the deck; the item information
// panel is a recording stand-in opened at the panel's address.

#include <functional>
#include <string>
#include <vector>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/collection/deck/DeckScreenLinks.h"
#include "client/collection/deck/DeckScreenTemplates.h"
#include "client/collection/deck/DeckSelectionAllCardsPanel.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionCardOptions.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "client/collection/deck/DeckSelectionScreen.h"
#include "client/collection/deck/DeckSelectionScrollView.h"
#include "client/collection/deck/DeckSelectionSlot.h"
#include "client/collection/deck/DeckSelectionTutorialAgent.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/presentation/UiTree.h"
#include "engine/ui/EventSystem.h"
#include "shared/commands/CommandContents.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {

using CxShared::ItemClass;
using CxShared::WeaponType;

inline constexpr WeaponType kCannon = WeaponType::Cannon, kFreeze = WeaponType::FastFreeze,
                            kGatling = WeaponType::Gatling, kRocket = WeaponType::RocketLauncher,
                            kHealer = WeaponType::Healer, kDefence = WeaponType::DefenceTower,
                            kSniper = WeaponType::SniperTower, kPirate = WeaponType::BaseCommonPirate,
                            kMini = WeaponType::MiniCannon, kMinion = WeaponType::BaseCommonMinion;

// What the information panel was opened for, and the callback it was given.
struct InfoPanelLog {
    std::vector<WeaponType> opened;
    std::function<void(WeaponType)> onItemUpdated;
};
// The engine builds the panel from its template, so a test has no handle on it and reads this log
// instead. It is one object for the whole program and outlives a test, which is why the fixture
// empties it on construction.
inline InfoPanelLog& InfoPanels() {
    static InfoPanelLog log;
    return log;
}

class FakeItemInfoPanel final : public Engine::Component, public IItemInfoPanel {
public:
    // Targets pile up in opening order, duplicates included, but the callback is replaced: calling
    // it from a test reaches whoever opened the panel last.
    void Init(WeaponType target, std::function<void(WeaponType)> onItemUpdated) override {
        InfoPanels().opened.push_back(target);
        InfoPanels().onItemUpdated = std::move(onItemUpdated);
    }
    Engine::Ref<Engine::Button> upgradeBtn;
};

class CommandLog final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& report) override {
        // Entries read as name, space, JSON, with "?" for a missing part. The space lets a prefix
        // such as "UpdateDeck " match that name and no longer one.
        sent.push_back(report.Name.value_or("?") + " " + report.JsonContent.value_or("?"));
    }
    // A batch leaves one bare word whatever it holds, so Count does not find commands inside it by
    // name.
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override { sent.push_back("batch"); }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test.
        for (const auto& s : sent)
            n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> sent;
};

class DeckScreenTest : public UI::Testing::UITest {
protected:
    DeckScreenTest() {
        InfoPanels() = {};
        Command::SetReportSink(&commands_);
        // This is the cached object itself, so later edits through Own or StoredDeck change the
        // record the screen reads.
        profile_ = Utility::Cache::KCache::OurProfile().Value();
        for (WeaponType t : {kCannon, kFreeze, kGatling, kRocket, kHealer})
            Own(t);
        tutorial_ = &engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
        SetTutorial({}, 0);
        DeckScreenTemplates::Register(engine_);
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        engine_.Templates().Register(DeckScreenTemplates::kItemInfoPanel, [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().Stretch();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<UIComponent>();
            auto& panel = root.AddComponent<FakeItemInfoPanel>();
            Engine::GameObject& button = UI::TemplateParts::Rect(root, "UpgradeBtn", {0, -100}, {120, 40});
            button.AddComponent<Engine::UiImage>();
            panel.upgradeBtn = &button.AddComponent<Engine::Button>();
            auto& agent = root.AddComponent<ItemInfoPanelTutorialAgent>();
            agent.upgradeBtn = panel.upgradeBtn;
            // Looked up when the template is built, not when it is registered; the "Main" asset
            // has been added by then.
            agent._tutorialHandler = SOTutorialEventHandler::Instance();
        });
    }
    // The sink is a plain pointer to commands_, which is destroyed right after this body, so it
    // must be withdrawn here.
    ~DeckScreenTest() override { Command::SetReportSink(nullptr); }

    // Appends without looking for an existing record; after a second call for the same type, Owned
    // still returns the first.
    void Own(WeaponType type, int cardAmount = 0) {
        CxShared::Item item;
        item.weaponType = type;
        item.level = 1;
        item.cardAmount = cardAmount;
        profile_->items->push_back(item);
    }
    // The reference points into the profile's list; do not keep it across a call to Own, which may
    // move the items.
    CxShared::Item& Owned(WeaponType type) {
        for (auto& item : *profile_->items)
            if (item.weaponType == type)
                return item;
        throw std::logic_error("not owned");
    }
    std::vector<WeaponType>& StoredDeck() {
        return (*profile_->decks)[static_cast<std::size_t>(profile_->selectedDeck)];
    }
    static void SetTutorial(const std::vector<std::string>& keys, int position) {
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        // The list starts unset and must be created before the loop dereferences it, even when
        // there are no keys.
        steps->steps.emplace();
        for (const std::string& key : keys) {
            CxShared::TutorialStep s;
            s.stepKey = key;
            s.stepType = CxShared::StepType::ActionClick;
            steps->steps->push_back(s);
        }
        Utility::Cache::KCache::TutorialSteps().SetValue(steps);
        Utility::Cache::KCache::OurProfile().Value()->currentTutorialStep = position;
    }

    // Opens the deck screen on the record as it is now and lets the deck land.
    void Open(bool settle = true) {
        // A test that needs the UI earlier may call Start itself; it is not started twice.
        if (!manager_)
            Start();
        UIComponent* screenTemplate = UIComponent::LoadTemplate(engine_, DeckScreenTemplates::kDeckScreen);
        // A failed ASSERT leaves only Open, not the test, and needs a function returning void.
        ASSERT_NE(screenTemplate, nullptr) << ::testing::PrintToString(engineLog_);
        screenObject_ = screenTemplate->OpenAndGet();
        ASSERT_NE(screenObject_, nullptr);
        root_ = &screenObject_->GetGameObject();
        handler_ = root_->GetComponent<DeckSelectionHandler>();
        screen_ = root_->GetComponent<DeckSelectionScreen>();
        ASSERT_NE(handler_, nullptr);
        ASSERT_NE(screen_, nullptr);
        runner_.Step();
        // Slot i starts its landing at 0.3 s + 0.3 s x i, so the last of nine starts at 2.7 s and
        // 4 s leaves it time to finish.
        if (settle)
            runner_.RunFor(4.0);
        // Drops whatever opening sent, so tests count only the commands their own actions cause.
        commands_.sent.clear();
    }

    // Throws for a type without a card, such as Base; to check that a card is absent, ask
    // screen_->GetCard for null.
    DeckSelectionCard& Card(WeaponType type) {
        DeckSelectionCard* card = screen_->GetCard(type);
        if (!card)
            throw std::logic_error("no card");
        return *card;
    }
    DeckSelectionSlot& Slot(int index) { return *screen_->GetSlot(index); }
    DeckSelectionCardOptions& Options() { return *screen_->options; }
    DeckSelectionAllCardsPanel& Grid() { return *screen_->allCardsContainer; }
    DeckSelectionScrollView& Scroll() { return *screen_->scroll; }
    // The slot the card sits in, -1 when it is not under a slot.
    int SlotOf(WeaponType type) {
        // Goes by the direct parent, not the position: a card still flying to slot 5 already gives
        // 5, one in the placing container gives -1.
        for (std::size_t i = 0; i < screen_->SlotCount(); ++i)
            if (Card(type).GetTransform().Parent() == &screen_->GetSlot(static_cast<int>(i))->GetTransform())
                return static_cast<int>(i);
        return -1;
    }
    bool InGrid(WeaponType type) { return Card(type).GetTransform().Parent() == &Grid().GetTransform(); }
    // Reads the button's own flag only, so it can be true while the popup around it is closed.
    static bool Shown(const Engine::Ref<Engine::Button>& button) {
        return button->GetGameObject().ActiveSelf();
    }

    // The centre of an object's rectangle on the output, in pixels.
    Engine::Vec2 ScreenCentre(const Engine::GameObject& object) {
        const Engine::RectF r = object.GetComponent<Engine::RectTransform>()->Rect();
        // The centre is taken in the object's local space and then mapped: a rectangle at (-60,
        // -20) sized 120 x 40 gives (0, 0) before the mapping.
        return Engine::UiLocalToScreen(presentation_, object).Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
    // What a finger put on the object's centre would touch first.
    Engine::GameObject* TopAt(const Engine::GameObject& object) {
        return presentation_.Events().RaycastTop(ScreenCentre(object));
    }
    // A tap through the input, as a player's finger makes it: down, a frame, up, a frame.
    void TapOn(const Engine::GameObject& object) {
        // Taken once, so the finger lifts where it went down even if the object moves in between.
        // Whatever lies on top there gets the tap, so the object must be in view and uncovered.
        const Engine::Vec2 at = ScreenCentre(object);
        presentation_.GetInput().PointerDown(1, at);
        runner_.Step();
        presentation_.GetInput().PointerUp(1, at);
        runner_.Step();
    }
    void TapOn(const Engine::Ref<Engine::Button>& button) { TapOn(button->GetGameObject()); }

    // Builds the text CommandLog would record. Whole strings are compared, so the deck must list
    // its empty slots as None too.
    std::string UpdateDeck(const std::vector<WeaponType>& deck) const {
        return "UpdateDeck " +
               CxShared::Serialization::Serializer::ToJson(CxShared::UpdateDeckRequest(0, deck));
    }

    std::shared_ptr<CxShared::PlayerProfile> profile_;
    SOTutorialEventHandler* tutorial_ = nullptr;
    CommandLog commands_;
    // Not owned, and null until Open has run; a further Open points them at the new screen.
    UIComponent* screenObject_ = nullptr;
    Engine::GameObject* root_ = nullptr;
    DeckSelectionHandler* handler_ = nullptr;
    DeckSelectionScreen* screen_ = nullptr;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
