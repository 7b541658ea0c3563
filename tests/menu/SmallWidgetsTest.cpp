// The small menu features: patch notes, the volume, hints, the arena widget, the level bar and
// the button sounds.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "client/menu/small/ArenaInfoUI.h"
#include "client/menu/small/ButtonClickSound.h"
#include "client/menu/small/Hints.h"
#include "client/menu/small/PatchNotes.h"
#include "client/menu/small/PlayerXpUI.h"
#include "client/menu/small/SOVolume.h"
#include "client/menu/small/SettingMenuVolumeSliderSetter.h"
#include "client/menu/small/StaticMusicPlayer.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentPlayLog.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Slider.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/random/RandomEx.h"
#include "tests/menu/MenuTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace General::PatchNote;
using Utility::Cache::KCache;

// Fixture for the small widgets. The patch-note asset is added in the constructor, so each test
// starts with its own and just fills in versions and the build.
class SmallWidgetsTest : public MenuSceneTest {
protected:
    SmallWidgetsTest() { notes_ = &engine_.DataAssets().Add<SOPatchNotes>("PatchNotes"); }

    Engine::Preferences& Prefs() { return engine_.Prefs(); }

    // An inactive object with a component T.
    template <class T>
    T& Inactive(const std::string& name) {
        // The component is added while its object is inactive, so a test can fill its references
        // first. Activating the object afterwards is what sets the widget to work.
        auto object = engine_.CreateObject(name);
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    // The text component goes on before the localized label that writes to it, and both share one
    // object.
    Engine::LocalizedLabel& Label(const std::string& name) {
        auto object = engine_.CreateObject(name);
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::UiText>();
        return object->AddComponent<Engine::LocalizedLabel>();
    }

    SOPatchNotes* notes_ = nullptr;
};

// One comparison explains each expected list: find the first component where a listed version
// differs from the last seen one, then require it to be greater than the seen component and no
// greater than this build's component at the same place.
TEST_F(SmallWidgetsTest, PatchNotesListTheVersionsBetweenTheLastSeenAndThisBuild) {
    struct Case {
        const char* last;  // nullptr: nothing stored
        const char* current;
        std::vector<std::string> shown;
    } cases[] = {
        // Nothing stored is 0.0.0: the first non-zero component decides, against this build's.
        {nullptr, "1.2.0", {"1.0.0", "1.1.5", "1.2.0", "1.3.0"}},
        {"1.0.0", "1.2.0", {"1.1.5", "1.2.0"}},
        {"1.2.0", "1.2.0", {}},
        // Past the first differing component this build's own component decides: 1.2.0 is not shown.
        {"1.1.5", "2.0.0", {"2.0.0"}},
        {"0.9", "1.0.0", {"1.0.0", "1.1.5", "1.2.0", "1.3.0"}},  // only the common length is compared
    };
    // With nothing stored and build 1.2.0, version 1.3.0 differs first at 1 against 0, and 1 is
    // within the build's 1, so it is shown. Version 0.9.0 differs first at 9 against 0, and 9 is
    // above the build's 2, so it is left out. With 1.1.5 stored and build 2.0.0, version 1.3.0
    // differs at 3 against 1 and fails against the build's 0.
    notes_->versions = {"0.9.0", "1.0.0", "1.1.5", "1.2.0", "1.3.0", "2.0.0"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.last ? c.last : "none") + " -> " + c.current);
        // Preferences outlast one pass of the loop, so each case sets or deletes the key itself.
        if (c.last)
            Prefs().SetString("LastVersion", c.last);
        else
            Prefs().DeleteKey("LastVersion");
        notes_->SetApplicationVersion(c.current);
        EXPECT_EQ(notes_->GetPatches(), c.shown);
    }
}

// Bad input is logged and passed over instead of stopping the list. With the stored text
// unreadable, the comparison starts from 0.0.0, and 1.0.0 qualifies since 1 is above 0 and within
// the build's 1.
TEST_F(SmallWidgetsTest, UnreadableVersionsAreSkippedAndAnUnreadableStoredVersionCountsAsNone) {
    notes_->versions = {"1.x.0", "1.0.0", ""};
    notes_->SetApplicationVersion("1.0.0");
    Prefs().SetString("LastVersion", "garbage");
    EXPECT_EQ(notes_->GetPatches(), (std::vector<std::string>{"1.0.0"}));
    EXPECT_TRUE(Logged("The patch-note version \"1.x.0\" cannot be read"));
    EXPECT_TRUE(Logged("The stored version \"garbage\" cannot be read; every patch note is new"));
    // Components become integers, so a leading zero has no effect and 10 ranks above 9, which a
    // text comparison would get wrong.
    EXPECT_EQ(SOPatchNotes::ParseVersion("10.02.3"), (std::vector<int>{10, 2, 3}));
    // One missing or non-numeric component makes the whole version unreadable; no partial result
    // is returned.
    EXPECT_FALSE(SOPatchNotes::ParseVersion("1..2"));
    EXPECT_FALSE(SOPatchNotes::ParseVersion("1.-"));
}

// GetPatches is more than a read here: during the tutorial it returns an empty list and also
// writes the current build to "LastVersion".
TEST_F(SmallWidgetsTest, ANewPlayerInTheTutorialSeesNoPatchNotesAndThisBuildIsStored) {
    SetTutorial({"D_Welcome_01", "A_Chest_Click", "End"}, 0);
    notes_->tutorial = tutorial_;
    notes_->versions = {"1.0.0"};
    notes_->SetApplicationVersion("1.0.0");
    EXPECT_TRUE(notes_->GetPatches().empty());
    EXPECT_EQ(Prefs().GetString("LastVersion"), "1.0.0");
    // Step 2 is "End", so the tutorial no longer hides anything. The list is empty now because the
    // first call stored 1.0.0, which leaves nothing newer.
    Profile().currentTutorialStep = 2;
    EXPECT_TRUE(notes_->GetPatches().empty()) << "seen during the tutorial";
}

TEST_F(SmallWidgetsTest, TheScreenOpensOnceWithTheLastVersionOnTopAndClosingMarksTheBuildSeen) {
    engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                 &UIComponentContainer::BuildTemplate);
    // Builds one section in code, with the two labels that PatchNoteSection fills: one for the
    // version, one for the text of the changes.
    engine_.Templates().Register("Sections/PatchNote", [this](Engine::GameObject& root) {
        auto& section = root.AddComponent<PatchNoteSection>();
        auto version = engine_.CreateObject("Version", &root);
        version->AddComponent<Engine::RectTransform>();
        version->AddComponent<Engine::UiText>();
        section.versionText = &version->AddComponent<Engine::LocalizedLabel>();
        auto changes = engine_.CreateObject("Changes", &root);
        changes->AddComponent<Engine::RectTransform>();
        changes->AddComponent<Engine::UiText>();
        section.changesText = &changes->AddComponent<Engine::LocalizedLabel>();
    });
    engine_.Templates().Register("Screens/PatchNotes", [this](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        auto& menu = root.AddComponent<PatchNoteMenu>();
        menu.sectionTemplate = "Sections/PatchNote";
        menu.sectionsParent = engine_.CreateObject("Sections", &root);
        // A child that is there before the menu fills its list, so the count below also proves
        // that old children are removed.
        engine_.CreateObject("Leftover", menu.sectionsParent.Get());
        menu.data = notes_;
    });
    Start();
    // Seen 1.0.0 and build 1.1.5 let 1.0.5 and 1.1.0 through. 1.2.0 fails at its second component,
    // 2 against the build's 1.
    notes_->versions = {"1.0.5", "1.1.0", "1.2.0"};
    notes_->SetApplicationVersion("1.1.5");
    Prefs().SetString("LastVersion", "1.0.0");

    // Kept inactive until its data and menu are set, so that its wait starts at a known frame.
    auto& initiator = Inactive<PatchNoteInitiator>("Initiator");
    initiator.data = notes_;
    initiator.patchNoteMenu = UIComponent::LoadTemplate(engine_, "Screens/PatchNotes");
    initiator.GetGameObject().SetActive(true);
    // Four frames must not be enough and six must be. The pair of checks brackets the delay
    // without depending on where inside the fifth frame the screen opens.
    runner_.Step(4);
    EXPECT_EQ(engine_.FindObjectOfType<PatchNoteMenu>(), nullptr) << "not before the end of the fifth frame";
    runner_.Step(2);
    auto* menu = engine_.FindObjectOfType<PatchNoteMenu>();
    ASSERT_NE(menu, nullptr);
    Engine::GameObject& sections = *menu->sectionsParent;
    ASSERT_EQ(sections.ChildCount(), 2u) << "the old children are gone";
    // The asset lists versions from old to new and the screen shows them the other way round, so
    // child 0 is 1.1.0.
    auto* top = sections.ChildAt(0).GetComponent<PatchNoteSection>();
    // The version number goes in as a parameter of the label, while the text of the changes is a
    // translation term built from the version.
    EXPECT_EQ(top->versionText->Params().at("version"), "1.1.0");
    EXPECT_EQ(top->changesText->Term(), "PatchNote/1.1.0");
    EXPECT_EQ(sections.ChildAt(1).GetComponent<PatchNoteSection>()->changesText->Term(), "PatchNote/1.0.5");

    menu->GetComponent<UIComponent>()->Close();
    // The stored version is checked one frame after the close, giving the closing screen a frame
    // to finish.
    runner_.Step(1);
    // What is stored is the build, 1.1.5, not the newest note shown, 1.1.0.
    EXPECT_EQ(Prefs().GetString("LastVersion"), "1.1.5");
    EXPECT_TRUE(notes_->GetPatches().empty());

    // Switching the object off and on starts the initiator's wait again, as a return to the menu
    // would. Eight frames are more than the wait needs, so a closed screen means there was nothing
    // to show.
    initiator.GetGameObject().SetActive(false);
    initiator.GetGameObject().SetActive(true);
    runner_.Step(8);
    EXPECT_EQ(engine_.FindObjectOfType<PatchNoteMenu>(), nullptr) << "nothing new: the screen stays closed";

    // A new build with a newer listed version opens it again.
    notes_->SetApplicationVersion("1.2.0");
    initiator.GetGameObject().SetActive(false);
    initiator.GetGameObject().SetActive(true);
    runner_.Step(8);
    ASSERT_NE(engine_.FindObjectOfType<PatchNoteMenu>(), nullptr);
    // Measured from the stored 1.1.5, 1.2.0 is the one new version: 1.0.5 and 1.1.0 both fall
    // below it at their first difference.
    EXPECT_EQ(engine_.FindObjectOfType<PatchNoteMenu>()->sectionsParent->ChildCount(), 1u);
}

// The level is offset + 20 * ln(value), and the mixer holds the linear gain 10^(level / 20). A
// change to either formula has to be made in the expectations too, since they are computed
// independently of the asset.
TEST_F(SmallWidgetsTest, TheVolumeSetsItsGroupToTheOffsetPlusTwentyNaturalLogs) {
    Engine::AudioMixer mixer;
    auto volume = std::make_unique<General::SOVolume>();
    volume->SetMixer(&mixer);
    volume->save = true;
    volume->defaultValue = 1.0f;
    volume->target = "Music";
    volume->offset = -6.0f;
    // Adding the asset makes it load, apply and store its value, so mixer, target, default and
    // offset are set beforehand.
    auto& v = engine_.DataAssets().Add<General::SOVolume>("MusicVolume", std::move(volume));
    // At full volume ln(1) is 0, so the offset alone remains: -6 dB, a gain of about 0.501.
    EXPECT_FLOAT_EQ(v.Decibels(), -6.0f);
    EXPECT_NEAR(mixer.Volume("Master/Music"), std::pow(10.0f, -6.0f / 20.0f), 1e-6);
    // The key is the asset's name and the value is text. Renaming the asset would lose the
    // player's stored volume.
    EXPECT_EQ(Prefs().GetString("MusicVolume"), "1.0") << "the default is stored";

    v.SetValue(0.5f);
    // ln(0.5) is about -0.693, which gives -6 - 13.86 = -19.86 dB and a gain near 0.10. With a
    // base-10 logarithm it would be about -12 dB.
    EXPECT_FLOAT_EQ(v.Decibels(), -6.0f + 20.0f * std::log(0.5f));
    EXPECT_NEAR(mixer.Volume("Master/Music"), std::pow(10.0f, v.Decibels() / 20.0f), 1e-6);
    EXPECT_EQ(Prefs().GetString("MusicVolume"), "0.5");

    // ln(0) has no finite value, so the input is raised to kMinimumValue before the formula is
    // applied.
    v.SetValue(0.0f);  // no minus infinity: the floor
    EXPECT_TRUE(std::isfinite(v.Decibels()));
    EXPECT_FLOAT_EQ(v.Decibels(), -6.0f + 20.0f * std::log(General::SOVolume::kMinimumValue));
}

TEST_F(SmallWidgetsTest, AStoredVolumeIsLoadedAndApplied) {
    // Written before the asset is added, because the stored value is read at that moment. It has
    // to win over the default of 1.0.
    Prefs().SetString("SfxVolume", "0.25");
    Engine::AudioMixer mixer;  // groups Master, Master/Music, Master/SFX
    auto volume = std::make_unique<General::SOVolume>();
    volume->SetMixer(&mixer);
    volume->save = true;
    volume->defaultValue = 1.0f;
    volume->target = "SFX";
    engine_.DataAssets().Add<General::SOVolume>("SfxVolume", std::move(volume));
    // The offset is left unset and counts as 0 here. The two factors of 20 cancel, leaving
    // 10^ln(0.25), a gain of about 0.041.
    EXPECT_NEAR(mixer.Volume("Master/SFX"), std::pow(10.0f, 20.0f * std::log(0.25f) / 20.0f), 1e-6);
}

// Follows a value both ways: from preferences through the asset to the slider, then from the
// slider back to the asset, the preferences and the mixer.
TEST_F(SmallWidgetsTest, TheSettingsSliderShowsTheStoredVolumeAndEveryMoveIsStoredAndApplied) {
    Prefs().SetString("MusicVolume", "0.25");
    Engine::AudioMixer mixer;
    auto stored = std::make_unique<General::SOVolume>();
    stored->SetMixer(&mixer);
    stored->save = true;
    stored->defaultValue = 1.0f;
    stored->target = "Music";
    auto& volume = engine_.DataAssets().Add<General::SOVolume>("MusicVolume", std::move(stored));
    // Counts the asset's change notices. The listener is added after loading, so the load itself
    // is not counted.
    int changes = 0;
    volume.AddListener([&] { ++changes; });

    auto row = engine_.CreateObject("MusicVolume");
    row->AddComponent<Engine::RectTransform>();
    auto& slider = row->AddComponent<Engine::Slider>();
    auto& setter = row->AddComponent<General::SettingMenuVolumeSliderSetter>();
    setter.slider = &slider;
    setter.volume = &volume;
    // The setter copies the volume to the slider in its first frame. That must not come back as a
    // slider move, or opening the settings would already count as a change.
    runner_.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f) << "the stored volume is shown";
    EXPECT_EQ(changes, 0) << "showing it changes nothing";

    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(volume.Value(), 0.5f);
    EXPECT_EQ(Prefs().GetString("MusicVolume"), "0.5") << "kept across runs";
    EXPECT_NEAR(mixer.Volume("Master/Music"), std::pow(10.0f, volume.Decibels() / 20.0f), 1e-5f)
        << "and heard at once";

    slider.SetValue(0.0f);  // the slider's low end
    // The asset holds the raised minimum, not 0, so what is kept can go straight into the
    // logarithm.
    EXPECT_FLOAT_EQ(volume.Value(), General::SOVolume::kMinimumValue);
    EXPECT_TRUE(std::isfinite(volume.Decibels()));

    // The volume belongs to the data assets, not to the row: removing the row must leave the value
    // alone.
    engine_.DestroyImmediate(row.Get());
    EXPECT_FLOAT_EQ(volume.Value(), General::SOVolume::kMinimumValue);
}

TEST_F(SmallWidgetsTest, HintsShowARandomEntryInWhiteEachTimeTheyAreShown) {
    auto& list = engine_.DataAssets().Add<UI::Hint::SOHintList>("Hints");
    list.list = {"Hint/A", "Hint/B", "Hint/C"};
    // A fixed seed makes the draws repeatable, so whether 30 draws reach all three entries does
    // not vary from run to run.
    CxShared::RandomEx::SetShared(CxShared::Random(7));
    auto& hint = Inactive<UI::Hint::HintText>("Hint");
    hint.text = &Label("HintLabel");
    // Starts as fully transparent red, so the final check shows that both the color and the alpha
    // are set by the hint.
    hint.text->GetGameObject().GetComponent<Engine::UiText>()->SetColor(Engine::Color{1, 0, 0, 0});
    hint.list = &list;
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        // Each activation draws once, and switching off at the end of the pass makes the next
        // activation count.
        hint.GetGameObject().SetActive(true);
        seen.insert(hint.text->Term());
        EXPECT_TRUE(hint.text->GetGameObject().ActiveSelf());
        hint.GetGameObject().SetActive(false);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Hint/A", "Hint/B", "Hint/C"}));
    EXPECT_EQ(hint.text->GetGameObject().GetComponent<Engine::UiText>()->GetColor(), Engine::Color::White());

    // The text on the hint's own object: showing it again does not start another draw.
    auto object = engine_.CreateObject("SelfHint");
    object->SetActive(false);
    object->AddComponent<Engine::RectTransform>();
    object->AddComponent<Engine::UiText>();
    auto& self = object->AddComponent<UI::Hint::HintText>();
    // The label now sits on the object that is being activated, so the hint activates an object
    // already on its way to active. The test asks just for a valid term, since the draw may be any
    // of the three.
    self.text = &object->AddComponent<Engine::LocalizedLabel>();
    self.list = &list;
    object->SetActive(true);
    EXPECT_TRUE(list.list.end() != std::find(list.list.begin(), list.list.end(), self.text->Term()));
    // The shared generator is global; without the reset the seeded sequence would carry over into
    // later tests.
    CxShared::RandomEx::ResetShared();
}

TEST_F(SmallWidgetsTest, TheArenaWidgetShowsTheNameTermAndATwoDigitNumber) {
    auto& param = *KCache::GameParam().Value();
    // Starts a fresh list, so the arenas are exactly the twelve added below. The change is made in
    // place on the cached record.
    param.arenaConfig.emplace();
    for (int i = 0; i < 12; ++i) {
        CxShared::ArenaConfig a;
        a.id = "Isle" + std::to_string(i);
        a.length = 100;
        param.arenaConfig->push_back(a);
    }
    // Each arena is 100 trophies long, so 250 uses up Isle0 and Isle1 and ends 50 into Isle2. The
    // index is 2, and the label counts from one: "03".
    Profile().trophy = 250;
    auto& arena = Inactive<UI::ArenaInfoUI>("Arena");
    arena.txtName = &Label("Name");
    arena.txtIndex = &Label("Index");
    arena.GetGameObject().SetActive(true);
    runner_.Step(1);
    EXPECT_EQ(arena.txtName->Term(), "Arena/Arena_Name_Isle2");
    EXPECT_EQ(arena.txtIndex->Params().at("ARENA_INDEX"), "03");

    // The two ends of the list set by hand: index 0 is padded to "01", while index 11 gives "12"
    // and needs no padding.
    for (auto [index, text] : {std::pair{0, "01"}, std::pair{11, "12"}}) {
        arena.Set(index);
        EXPECT_EQ(arena.txtIndex->Params().at("ARENA_INDEX"), text);
        EXPECT_EQ(arena.txtName->Term(), "Arena/Arena_Name_Isle" + std::to_string(index));
    }

    auto& fixed = Inactive<UI::ArenaInfoUI>("Fixed");
    // With the automatic choice off, the widget waits for a call to Set, so its number label gets
    // no parameters.
    fixed.autoSetOnCurrentArena = false;
    fixed.txtIndex = &Label("FixedIndex");
    fixed.GetGameObject().SetActive(true);
    runner_.Step(1);
    EXPECT_TRUE(fixed.txtIndex->Params().empty());
}

TEST_F(SmallWidgetsTest, TheLevelBarFillsBetweenTheThresholdsAndStopsAtTheLastOne) {
    // Entry i is the total experience at which level i + 1 begins. With 150, the entries 0 and 100
    // are reached: level 2, 50 gained out of the 200 between 100 and 300, a fill of 0.25.
    KCache::GameParam().Value()->requiredXPForLevels = std::vector<int>{0, 100, 300, 600};
    auto object = engine_.CreateObject("Xp");
    object->SetActive(false);
    auto& xp = object->AddComponent<UI::PlayerXpUI>();
    // Walks over pointers to the two references so that one loop creates and assigns both texts.
    for (auto* ref : {&xp.levelText, &xp.xpText}) {
        auto t = engine_.CreateObject("Text", object.Get());
        t->AddComponent<Engine::RectTransform>();
        *ref = &t->AddComponent<Engine::UiText>();
    }
    auto fill = engine_.CreateObject("Fill", object.Get());
    fill->AddComponent<Engine::RectTransform>();
    xp.xpFill = &fill->AddComponent<Engine::UiImage>();

    struct Case {
        int xp;
        const char* level;
        const char* text;
        float fill;
    } cases[] = {{150, "2", "50/200", 0.25f},
                 {100, "2", "0/200", 0.0f},
                 {599, "3", "299/300", 299.0f / 300.0f},
                 {0, "1", "0/100", 0.0f}};
    Profile().xp = cases[0].xp;
    object->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        Profile().xp = c.xp;
        // The field is changed in place, which the cache cannot notice; Updated sends the notice
        // that makes the widget redraw.
        KCache::OurProfile().Updated();
        EXPECT_EQ(xp.levelText->Text(), c.level);
        EXPECT_EQ(xp.xpText->Text(), c.text);
        EXPECT_FLOAT_EQ(xp.xpFill->FillAmount(), c.fill);
    }
    // At or beyond the last entry: the level is the table's size, the bar left as it was.
    Profile().xp = 650;
    // There is no next threshold at 650, so only the level is rewritten. The "0/100" checked below
    // is left over from the last case in the table, so reordering the cases would change it.
    KCache::OurProfile().Updated();
    EXPECT_EQ(xp.levelText->Text(), "4");
    EXPECT_EQ(xp.xpText->Text(), "0/100");

    // Hiding the widget ends its subscription. 150 would give level 2, so the unchanged "4" shows
    // that the notice did not reach it.
    object->SetActive(false);
    Profile().xp = 150;
    KCache::OurProfile().Updated();
    EXPECT_EQ(xp.levelText->Text(), "4") << "hidden: no longer following the record";

    // A table that does not start at 0: below its first entry the level starts at no experience.
    KCache::GameParam().Value()->requiredXPForLevels = std::vector<int>{50, 100};
    Profile().xp = 10;
    // Activating reads the record and the new table afresh, without a call to Updated. 10 is below
    // the first entry, 50, so the level is 0 and the bar runs from 0 to 50: 10/50 = 0.2.
    object->SetActive(true);
    EXPECT_EQ(xp.levelText->Text(), "0");
    EXPECT_EQ(xp.xpText->Text(), "10/50");
    EXPECT_FLOAT_EQ(xp.xpFill->FillAmount(), 0.2f);
}

TEST_F(SmallWidgetsTest, TheButtonSoundPlaysOnASourceThatOutlivesTheButton) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->samples.assign(44100, 0);  // one second
    auto button = engine_.CreateObject("Button");
    button->GetTransform().SetPosition({3, 4, 0});
    auto& player = button->AddComponent<UI::StaticMusicPlayer>();
    player.audio = clip;
    // Ref turns false once its object is destroyed, which lets the test watch the sound object
    // without keeping it alive.
    Engine::Ref<Engine::GameObject> sound(player.PlayAudioClip());
    ASSERT_TRUE(sound);
    // The sound starts where the button stood but on an object of its own, so destroying the
    // button does not cut it off.
    EXPECT_EQ(sound->GetTransform().Position().x, 3);
    EXPECT_EQ(sound->GetComponent<Engine::AudioSource>()->Clip(), clip);
    engine_.DestroyImmediate(button);
    runner_.RunFor(0.5);
    EXPECT_TRUE(sound) << "still playing after the button is gone";
    // 1.1 seconds have passed in total, more than the one-second clip, so the sound object must
    // have removed itself.
    runner_.RunFor(0.6);
    EXPECT_FALSE(sound);
}

// Every control tapped through the input plays its click on the effects group: its own clip
// when it carries a sound player, the common click otherwise; a disabled one stays silent.
TEST_F(SmallWidgetsTest, EveryControlTappedPlaysItsClickAtTheEffectsVolume) {
    auto clip = [](const char* name, std::size_t samples) {
        auto c = std::make_shared<Engine::AudioClip>();
        c->name = name;
        c->samples.assign(samples, 0);
        return c;
    };
    // Two separate clip objects, so the log can tell by pointer which one was played.
    const Engine::AudioClipPtr click = clip("click", 4410), own = clip("own", 8820);
    engine_.CreateObject("ButtonClickSound")->AddComponent<UI::ButtonClickSound>().click = click;
    auto canvas = engine_.CreateObject("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    // Places a 60 by 30 control with its lower left corner at (x, 10), measured from the canvas's
    // lower left corner.
    auto control = [&](const char* name, float x) -> Engine::GameObject& {
        auto o = engine_.CreateObject(name, canvas.Get());
        auto& rt = o->AddComponent<Engine::RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({x, 10});
        rt.SetSizeDelta({60, 30});
        o->AddComponent<Engine::UiImage>();
        return *o;
    };
    int plainClicks = 0;
    control("Plain", 10).AddComponent<Engine::Button>().OnClick.Subscribe([&] { ++plainClicks; });
    Engine::GameObject& withOwn = control("WithOwn", 100);
    withOwn.AddComponent<Engine::Button>();
    withOwn.AddComponent<UI::StaticMusicPlayer>().audio = own;
    control("Toggle", 200).AddComponent<Engine::Toggle>();
    control("Disabled", 300).AddComponent<Engine::Button>().SetInteractable(false);
    control("NotAControl", 400);
    // Half volume on the group, so that the logged volume proves the click went through it; at
    // full volume a click that bypassed the group would look the same.
    presentation_.Mixer().SetVolume("Master/SFX", 0.5f);
    runner_.Step();

    // Each x lies 30 to the right of a control's left edge, its middle: 10 + 30 = 40 for the
    // first. The last two hit a disabled button and a plain image.
    const struct {
        float x;
        Engine::AudioClipPtr played;  // null: nothing
    } taps[] = {{40, click}, {130, own}, {230, click}, {330, nullptr}, {430, nullptr}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.x);
        // Emptied before each tap, so a size of 1 means this tap played exactly one sound.
        Engine::ClearSilentPlayLog();
        // Pointer positions count down from the top, while the controls are placed from the
        // bottom. Their middle is 10 + 15 = 25 above the bottom edge, hence kH - 25.
        presentation_.GetInput().PointerDown(1, {t.x, static_cast<float>(kH - 25)});
        presentation_.GetInput().PointerUp(1, {t.x, static_cast<float>(kH - 25)});
        runner_.Step();
        if (!t.played) {
            EXPECT_TRUE(Engine::SilentPlayLog().empty());
            continue;
        }
        ASSERT_EQ(Engine::SilentPlayLog().size(), 1u);
        EXPECT_EQ(Engine::SilentPlayLog()[0].clip, t.played);
        EXPECT_FLOAT_EQ(Engine::SilentPlayLog()[0].volume, 0.5f) << "the effects group's volume";
    }
    EXPECT_EQ(plainClicks, 1) << "the button's own handler still runs";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
