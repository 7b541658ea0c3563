/*
 * Checks what a card widget shows for a player's card, by filling a complete widget and reading
 * back its pictures, labels and counts. The fixture builds the widget by hand with small lookup
 * maps and a picture source that names each picture after its address, so a picture can be checked
 * by name. Tests change the player's cached item first and then call the widget, which takes its
 * level and count from that profile. The count can also roll to a new number over several frames,
 * so those tests step the engine and read the text as it changes.
 */
#include "client/collection/card/CardUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::CxClient::UI::Card {
namespace {

using CxShared::ItemClass;
using CxShared::RarityType;
using CxShared::WeaponType;
using Utility::Cache::KCache;

// Every address becomes a picture named after it.
class NamedSprites final : public ISpriteSource {
public:
    Engine::SpritePtr GetSprite(const SpriteReference& reference) override {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = reference.address;
        return sprite;
    }
};

// An image that was never given a picture reads as (none), a name that no address in the maps
// uses, so a test can tell an untouched image from a filled one.
std::string NameOf(const Engine::Ref<Engine::UiImage>& image) {
    const auto& sprite = image.Get()->GetSprite();
    return sprite ? sprite->name : "(none)";
}

// A card widget with every element, on a headless presentation, over the default cached records.
class CardUITest : public CxClient::Testing::AppTest {
protected:
    static constexpr WeaponType kPirate = WeaponType::BaseCommonPirate;  // owned, Common, class 4, mana 3

    CardUITest() {
        // Only the pirate's name has a translation. The cannon's name is therefore checked by its
        // key and not by the text shown.
        presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "Cards/Pirate": "Pirate", "Card/Level": "Lv {LEVEL}"}})");
        presentation_.Texts().SetLanguage("en");
        portraits_._map = {{kPirate, {"portrait/pirate"}}, {WeaponType::Cannon, {"portrait/cannon"}}};
        frames_._map = {{RarityType::Common, {"frame/common"}}, {RarityType::Rare, {"frame/rare"}}};
        classes_._map = {{ItemClass::TrainingCamp, {"class/camp"}}, {ItemClass::Weapon, {"class/weapon"}}};
        names_._map = {{kPirate, {"Cards/Pirate"}}, {WeaponType::Cannon, {"Cards/Cannon"}}};
        levelBacks_._map = {{RarityType::Common, {"level/common"}}, {RarityType::Rare, {"level/rare"}}};

        auto root = engine_.CreateObject("Card");
        root->AddComponent<Engine::RectTransform>();
        card_ = &root->AddComponent<CardUI>();
        auto image = [&](const char* name) {
            auto child = engine_.CreateObject(name, root.Get());
            return Engine::Ref<Engine::UiImage>(&child->AddComponent<Engine::UiImage>());
        };
        auto text = [&](const char* name) {
            auto child = engine_.CreateObject(name, root.Get());
            return Engine::Ref<Engine::UiText>(&child->AddComponent<Engine::UiText>());
        };
        // A label is a text with a localized component beside it on the same object. The label
        // holds the term and its parameters, and the words it produces are read from the text.
        auto label = [&](const char* name) {
            auto child = engine_.CreateObject(name, root.Get());
            child->AddComponent<Engine::UiText>();
            return Engine::Ref<Engine::LocalizedLabel>(&child->AddComponent<Engine::LocalizedLabel>());
        };
        card_->imagePortrait = image("Portrait");
        card_->imageFrame = image("Frame");
        card_->imageItemClass = image("Class");
        card_->imageLevelBack = image("LevelBack");
        card_->imageCardAmountFill = image("Fill");
        card_->textItemName = label("Name");
        card_->textLevel = label("Level");
        // The level label has a fixed term, and the widget supplies only the LEVEL parameter. The
        // name label starts without a term, because its term depends on the card.
        card_->textLevel.Get()->SetTerm("Card/Level");
        card_->textMana = text("Mana");
        card_->textCardAmount = text("Count");
        card_->mapPortrait = &portraits_;
        card_->mapFrame = &frames_;
        card_->mapItemClass = &classes_;
        card_->mapItemNames = &names_;
        card_->mapLevelBackImage = &levelBacks_;
        card_->SetSpriteSource(&sprites_);
        runner_.Step();

        profile_ = KCache::OurProfile().Value();
        // The item is a pointer into the profile, so it stays usable only while that profile is
        // held. A change made through it is what the widget sees at the next call with the same
        // profile.
        pirate_ = CxShared::PlayerProfileEx::FindItem(*profile_, kPirate);
        pirate_->level = 3;  // Common at level 3 asks for 10 cards
        pirate_->cardAmount = 7;
    }

    // The portrait has no flag in this list: it is shown even when all of these are off.
    void AllFlags(bool on) {
        card_->hasFrame = card_->hasItemClass = card_->hasName = card_->hasMana = card_->hasLevel =
            card_->hasCardAmount = on;
    }
    std::string Count() const { return card_->textCardAmount.Get()->Text(); }
    float Fill() const { return card_->imageCardAmountFill.Get()->FillAmount(); }

    Engine::Presentation presentation_{engine_, std::make_unique<Engine::OffscreenRenderer>(64, 64)};
    SOMapSpriteWeaponType portraits_;
    SOMapSpriteRarity frames_, levelBacks_;
    SOMapSpriteItemClass classes_;
    SOMapLocalizeWeaponType names_;
    NamedSprites sprites_;
    CardUI* card_ = nullptr;
    std::shared_ptr<CxShared::PlayerProfile> profile_;
    CxShared::Item* pirate_ = nullptr;
};

TEST_F(CardUITest, AnOwnedCardShowsEveryElementFromTheCachedRecord) {
    AllFlags(true);
    card_->Set(kPirate, *profile_);
    EXPECT_EQ(NameOf(card_->imagePortrait), "portrait/pirate");
    EXPECT_EQ(NameOf(card_->imageFrame), "frame/common");
    EXPECT_EQ(NameOf(card_->imageItemClass), "class/camp");
    EXPECT_EQ(card_->textItemName.Get()->Term(), "Cards/Pirate");
    EXPECT_EQ(card_->textItemName.Get()->GetComponent<Engine::UiText>()->Text(), "Pirate");
    EXPECT_EQ(card_->textMana.Get()->Text(), "3");
    EXPECT_EQ(NameOf(card_->imageLevelBack), "level/common");
    EXPECT_EQ(card_->textLevel.Get()->GetComponent<Engine::UiText>()->Text(), "Lv 3");
    // The item holds 7 cards and level 3 asks for 10, so the text reads 7/10 and the bar is filled
    // to 0.7.
    EXPECT_EQ(Count(), "7/10");
    EXPECT_FLOAT_EQ(Fill(), 0.7f);
    // The key can be asked for any kind, whichever card the widget is showing.
    EXPECT_EQ(card_->GetNameLocalizationKey(WeaponType::Cannon), "Cards/Cannon");
}

TEST_F(CardUITest, AWidgetGivenNoSourceUsesTheClientsDefault) {
    card_->SetSpriteSource(nullptr);
    card_->Set(kPirate, *profile_);
    EXPECT_EQ(NameOf(card_->imagePortrait), "(none)") << "no default installed: no picture";

    NamedSprites catalogue;
    SetDefaultSprites(&catalogue);
    // The default was installed after the widget lost its own source, and it still takes effect.
    // The fallback is therefore looked up when the card is set, not when the source is cleared.
    card_->Set(kPirate, *profile_);
    // The default is withdrawn before the local catalogue goes out of scope, since it is only a
    // pointer to it and later tests would otherwise reach a dead object.
    SetDefaultSprites(nullptr);
    EXPECT_EQ(NameOf(card_->imagePortrait), "portrait/pirate");
}

TEST_F(CardUITest, WithEveryFlagOffOnlyThePortraitChanges) {
    AllFlags(false);
    // Marker texts are written first, so that an element left alone can be told from one that was
    // rewritten.
    card_->textMana.Get()->SetText("mana before");
    card_->textCardAmount.Get()->SetText("count before");
    card_->Set(kPirate, *profile_);
    EXPECT_EQ(NameOf(card_->imagePortrait), "portrait/pirate");
    for (const auto* image : {&card_->imageFrame, &card_->imageItemClass, &card_->imageLevelBack})
        EXPECT_EQ(NameOf(*image), "(none)");
    EXPECT_EQ(card_->textItemName.Get()->Term(), "");
    EXPECT_EQ(card_->textMana.Get()->Text(), "mana before");
    EXPECT_EQ(card_->textCardAmount.Get()->Text(), "count before");
    // The level label keeps its term from the fixture, so its parameters are checked instead: an
    // empty list means that no level was handed to it.
    EXPECT_TRUE(card_->textLevel.Get()->Params().empty());
}

TEST_F(CardUITest, AnUnownedCardKeepsTheLevelAndCountShownBefore) {
    AllFlags(true);
    card_->Set(kPirate, *profile_);
    // Portrait, class and mana belong to the kind of card and change to the cannon's. Level and
    // count belong to the player's own item, and with none to read the pirate's Lv 3 and 7/10 stay
    // on the widget.
    card_->Set(WeaponType::Cannon, *profile_);  // the default player does not own it
    EXPECT_EQ(NameOf(card_->imagePortrait), "portrait/cannon");
    EXPECT_EQ(NameOf(card_->imageFrame), "frame/common");
    EXPECT_EQ(NameOf(card_->imageItemClass), "class/weapon");
    EXPECT_EQ(card_->textMana.Get()->Text(), "4");
    EXPECT_EQ(NameOf(card_->imageLevelBack), "level/common");
    EXPECT_EQ(card_->textLevel.Get()->GetComponent<Engine::UiText>()->Text(), "Lv 3");
    EXPECT_EQ(Count(), "7/10");
}

TEST_F(CardUITest, TheCountRollsFromTheShownNumberToTheNewOneWithinASecond) {
    AllFlags(true);
    card_->Set(kPirate, *profile_);
    pirate_->cardAmount = 12;
    card_->SetCardAmountWithAnimation(kPirate, *profile_);
    // The list starts with the text straight after the call. It must still be 7/10, so the roll
    // begins from the number on screen and does not jump to the new one.
    std::vector<std::string> shown{Count()};
    bool fillFollows = true;
    for (int frame = 0; frame < 90; ++frame) {
        runner_.Step();
        // Only changes are recorded. Five steps spread over about sixty frames leave many frames
        // with the same text.
        if (Count() != shown.back())
            shown.push_back(Count());
        // The conversion stops at the slash, so 8/10 gives 8.
        const int value = std::stoi(Count());
        // The bar has to match the number shown in the same frame, not the final one, and it stops
        // at full: 8 gives 0.8, while 11 and 12 both give 1.
        fillFollows = fillFollows && std::abs(Fill() - std::min(1.0f, value / 10.0f)) < 1e-6f;
        if (frame == 61) {  // one second at 60 frames a second, and the frame the roll began in
            EXPECT_EQ(Count(), "12/10");
        }
    }
    // Every whole number from 7 to 12 appears once and in order, and the frames beyond the first
    // second add nothing more.
    EXPECT_EQ(shown, (std::vector<std::string>{"7/10", "8/10", "9/10", "10/10", "11/10", "12/10"}));
    EXPECT_TRUE(fillFollows);
}

TEST_F(CardUITest, ACountNeverWrittenStartsAtTheNewNumber) {
    AllFlags(true);
    card_->textCardAmount.Get()->SetText("");
    pirate_->cardAmount = 9;
    card_->SetCardAmountWithAnimation(kPirate, *profile_);
    // The new number has to be there straight after the call and still be there once a roll would
    // have ended, so there is no counting up from 0.
    EXPECT_EQ(Count(), "9/10");
    runner_.RunFor(1.1);
    EXPECT_EQ(Count(), "9/10");
}

TEST_F(CardUITest, TheRollNeedsAnOwnedCardAndTheCountFlag) {
    card_->hasCardAmount = false;
    // The text differs from the item's real count of 7, so a roll that started by mistake would
    // change it.
    card_->textCardAmount.Get()->SetText("3/10");
    card_->SetCardAmountWithAnimation(kPirate, *profile_);
    // The two conditions are tested apart: first an owned card with the flag off, then the flag on
    // with a card the player does not own.
    card_->hasCardAmount = true;
    card_->SetCardAmountWithAnimation(WeaponType::Cannon, *profile_);
    runner_.RunFor(1.1);
    EXPECT_EQ(Count(), "3/10");
}

TEST_F(CardUITest, ACardAtTheLastLevelKeepsItsCountInsteadOfFailing) {
    AllFlags(true);
    card_->textCardAmount.Get()->SetText("before");
    pirate_->level = 15;  // beyond the upgrade table
    EXPECT_NO_THROW(card_->Set(kPirate, *profile_));
    // No card requirement exists for level 15, so no fraction can be written and the earlier text
    // stays. The level does not depend on that table and still shows.
    EXPECT_EQ(Count(), "before");
    EXPECT_EQ(card_->textLevel.Get()->GetComponent<Engine::UiText>()->Text(), "Lv 15");
}

TEST_F(CardUITest, AKindWithoutConfigurationShowsOnlyItsPortrait) {
    AllFlags(true);
    card_->textMana.Get()->SetText("before");
    // No configuration exists for the value 400, so mana has nothing to be read from. The call has
    // to leave that text alone and must not throw.
    EXPECT_NO_THROW(card_->Set(static_cast<WeaponType>(400), *profile_));
    EXPECT_EQ(NameOf(card_->imagePortrait), "");  // the map's default picture
    EXPECT_EQ(card_->textMana.Get()->Text(), "before");
}

TEST_F(CardUITest, ARollEndsWithItsWidget) {
    AllFlags(true);
    card_->Set(kPirate, *profile_);
    pirate_->cardAmount = 30;
    card_->SetCardAmountWithAnimation(kPirate, *profile_);
    // Ten frames are about a sixth of a second, so the roll from 7 to 30 is still under way when
    // the widget is destroyed.
    runner_.Step(10);
    engine_.DestroyImmediate(&card_->GetGameObject());
    // The pointer is cleared because its object no longer exists. Count and Fill read through it
    // and must not be called from here on.
    card_ = nullptr;
    runner_.RunFor(1.2);  // no step touches the destroyed texts
    // The engine has run past the time at which the roll would have ended, and no tween may be
    // left over from the destroyed widget.
    EXPECT_EQ(presentation_.Tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Card
