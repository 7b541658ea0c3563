#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "client/app/presentation/RtlTextCharacterAnimator.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace {

using namespace Korvane::Engine;

// Runs a typewriter at 1 ms frames and records every text the label shows, with its time in ms.
class RtlTextCharacterAnimatorTest : public ::testing::Test {
protected:
    RtlTextCharacterAnimatorTest() { runner_.SetFrameSeconds(0.001); }

    std::vector<std::pair<long, std::string>> Record(double seconds) {
        std::vector<std::pair<long, std::string>> seen;
        std::string last = label_->Text();
        const double start = runner_.Engine().Time().Time();
        seen.emplace_back(0, last);
        while (runner_.Engine().Time().Time() - start < seconds) {
            runner_.Step();
            if (label_->Text() != last) {
                last = label_->Text();
                seen.emplace_back(std::lround((runner_.Engine().Time().Time() - start) * 1000.0), last);
            }
        }
        return seen;
    }
    RtlTextCharacterAnimator& Make(bool exit) {
        object_ = runner_.Engine().CreateObject("Title");
        object_->SetActive(false);
        label_ = &object_->AddComponent<UiText>();
        label_->SetText("abc");
        auto& typewriter = object_->AddComponent<RtlTextCharacterAnimator>();
        typewriter.temptext = label_;
        typewriter.exitAnimation = exit;
        return typewriter;
    }

    HeadlessRunner runner_;
    Ref<GameObject> object_;
    UiText* label_ = nullptr;
};

void ExpectTimes(const std::vector<std::pair<long, std::string>>& seen,
                 const std::vector<std::pair<long, std::string>>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, expected[i].second) << i;
        // Each wait ends at the first 1 ms frame after it is due: compare the gaps between changes.
        if (i > 0) {
            EXPECT_NEAR(seen[i].first - seen[i - 1].first, expected[i].first - expected[i - 1].first, 3)
                << "\"" << expected[i].second << "\"";
        }
    }
}

TEST_F(RtlTextCharacterAnimatorTest, ThreeCharactersAppear35MsApartThenLeave10MsApart) {
    Make(true);
    object_->SetActive(true);  // the run shows "" at once
    EXPECT_EQ(label_->Text(), "");
    ExpectTimes(Record(1.3), {{0, ""},
                              {35, "a"},
                              {70, "ab"},
                              {105, "abc"},
                              // 35 ms after the last character, then the 1000 ms exit delay; "abc" is
                              // shown again (no change), then one less every 10 ms.
                              {105 + 35 + 1000 + 10, "ab"},
                              {105 + 35 + 1000 + 20, "a"},
                              {105 + 35 + 1000 + 30, ""}});
}

TEST_F(RtlTextCharacterAnimatorTest, DeactivationDoesNotStopARunAndReactivationStartsAnother) {
    Make(false);
    object_->SetActive(true);
    runner_.RunFor(0.040);
    EXPECT_EQ(label_->Text(), "a");
    object_->SetActive(false);
    runner_.RunFor(0.040);
    EXPECT_EQ(label_->Text(), "ab") << "the run goes on while the object is inactive";
    object_->SetActive(true);  // a second run over the whole text, not over "ab"
    runner_.RunFor(0.5);
    EXPECT_EQ(label_->Text(), "abc");
}

TEST(RtlTextCharacterPrefixTest, CountsCodePointsNotBytes) {
    const std::string text = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";  // four Arabic letters, two bytes each
    EXPECT_EQ(RtlTextCharacterAnimator::CodePointCount(text), 4u);
    EXPECT_EQ(RtlTextCharacterAnimator::Prefix(text, 1), "\xD8\xB3");
    EXPECT_EQ(RtlTextCharacterAnimator::Prefix(text, 0), "");
    EXPECT_EQ(RtlTextCharacterAnimator::Prefix(text, 9), text);
}

}  // namespace
