/*
 * Pins down the life of the singleton base classes: which instance gets registered, what becomes
 * of a second one, and when the registration ends. Components are followed through scene loads,
 * immediate destruction and access on demand, data assets through adding them to the engine. The
 * fixture gathers log messages, because some misuse is reported there while the call itself only
 * returns null or the earlier instance. The last test shows that registrations do not outlive the
 * engine they were made in.
 */
#include "client/app/Singletons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Korvane::CxClient {
namespace {

using namespace Korvane::Engine;
using namespace Korvane::Utility::Singleton;

class Keeper : public SingletonPersistantExistingComponent<Keeper> {
public:
    // Counts the awake calls of this one instance, so a value of 1 shows that it was set up
    // exactly once.
    int awakened = 0;

protected:
    void OnSingletonAwake() override { ++awakened; }
};

class Holder : public SingletonExistingComponent<Holder> {};
class Listed : public SingletonPersistantFromResources<Listed> {};
class Made : public SingletonNewComponent<Made> {};
class KeptMade : public SingletonPersistantNewComponent<KeptMade> {};
struct Plain : SingletonSimple<Plain> {
    int value = 7;
};

class Settings : public SingletonDataAsset<Settings> {
public:
    static constexpr std::string_view kAssetType = "Settings";
    int volume = 0;
    void Read(const nlohmann::json& fields) override { volume = fields.value("volume", 0); }
    void Write(nlohmann::json& fields) const { fields["volume"] = volume; }
};

class SOTransitionLike : public SOSingleton<SOTransitionLike> {
public:
    static constexpr std::string_view kAssetType = "SOTransitionLike";
    void Read(const nlohmann::json&) override {}
};

class SingletonsTest : public ::testing::Test {
protected:
    SingletonsTest() {
        engine_.Log().MessageReceived.Subscribe(
            [this](std::string_view message, std::string_view, LogType) { errors_.emplace_back(message); });
    }
    // Declared above the runner so that it is destroyed after the engine, whose log handler writes
    // into it.
    std::vector<std::string> errors_;
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
};

TEST_F(SingletonsTest, SecondPersistentCopyInALoadedSceneGoesAtTheEndOfTheFrame) {
    engine_.Scenes().Register("Login",
                              [](Scene& scene) { scene.CreateObject("Log")->AddComponent<Keeper>(); });
    engine_.Scenes().Register("Menu",
                              [](Scene& scene) { scene.CreateObject("Copy")->AddComponent<Keeper>(); });
    engine_.Scenes().LoadSceneAsync("Login");
    runner_.Step(2);
    Keeper* first = Keeper::_();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->awakened, 1);

    engine_.Scenes().LoadSceneAsync("Menu");
    // The extra frames let the load finish and the duplicate be destroyed, as that happens at the
    // end of a frame and not on the spot.
    runner_.Step(3);
    EXPECT_EQ(Keeper::_(), first);  // survived the single-mode load
    EXPECT_EQ(engine_.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(engine_.Find("Copy"), nullptr);
}

TEST_F(SingletonsTest, ExistingComponentIsLostWithItsObjectUntilANewOneIsMade) {
    auto object = engine_.CreateObject("H");
    Holder& holder = object->AddComponent<Holder>();
    EXPECT_EQ(Holder::_(), &holder);
    // A second Holder does not take over the registration; its object is removed with the next
    // step, while the first stays registered.
    auto copy = engine_.CreateObject("H2");
    copy->AddComponent<Holder>();
    EXPECT_EQ(Holder::_(), &holder);
    runner_.Step();
    EXPECT_FALSE(copy);
    // No step follows before the check, so the registration has to be cleared by the destruction
    // itself. After that the next Holder added can take the place.
    engine_.DestroyImmediate(object);
    EXPECT_EQ(Holder::_(), nullptr);
    Holder& next = engine_.CreateObject("H3")->AddComponent<Holder>();
    EXPECT_EQ(Holder::_(), &next);
}

TEST_F(SingletonsTest, FromResourcesBuildsTheTemplateOnceAndKeepsIt) {
    int built = 0;
    // The template is found under the resource prefix followed by the type's name. The counter
    // tells a fresh build from a return of the kept instance.
    engine_.Templates().Register(std::string(kResourceTemplatePrefix) + "Listed", [&](GameObject& root) {
        ++built;
        root.AddComponent<Listed>();
    });
    Listed* first = Listed::_();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Listed::_(), first);
    EXPECT_EQ(built, 1);
    engine_.Scenes().Register("Menu", [](Scene&) {});
    engine_.Scenes().LoadSceneAsync("Menu");
    runner_.Step(2);
    EXPECT_EQ(Listed::_(), first);
    // Once the kept instance is gone, the next access builds the template again, which brings the
    // count from 1 to 2.
    engine_.DestroyImmediate(&first->GetGameObject());
    ASSERT_NE(Listed::_(), nullptr);
    EXPECT_EQ(built, 2);
}

TEST_F(SingletonsTest, NewComponentIsMadeOnAnObjectNamedAfterTheType) {
    Made* made = Made::_();
    ASSERT_NE(made, nullptr);
    // A Ref is held because the scene load destroys this object: the raw pointer would dangle,
    // whereas the Ref turns false and can still be tested.
    const Ref<Made> firstMade(made);
    EXPECT_EQ(made->GetGameObject().Name(), "Made");
    EXPECT_EQ(Made::_(), made);
    KeptMade* kept = KeptMade::_();
    engine_.Scenes().Register("Menu", [](Scene&) {});
    engine_.Scenes().LoadSceneAsync("Menu");
    runner_.Step(2);
    EXPECT_EQ(KeptMade::_(), kept);
    EXPECT_FALSE(firstMade);  // lost with its scene
    // Access after the loss makes a new object. Comparing its address with the old one would prove
    // nothing, since freed memory may be used again.
    Made* again = Made::_();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
}

TEST_F(SingletonsTest, SimpleIsMadeOnce) {
    Plain* p = Plain::_();
    p->value = 9;
    EXPECT_EQ(Plain::_()->value, 9);
}

TEST_F(SingletonsTest, DataAssetRegistersTheFirstAndReportsASecond) {
    Settings& first = engine_.DataAssets().Add<Settings>("Main");
    EXPECT_EQ(Settings::_(), &first);
    engine_.DataAssets().Add<Settings>("Other");
    EXPECT_EQ(Settings::_(), &first);
    // The message carries the name of the rejected asset, Other, and not the name of the type.
    EXPECT_EQ(errors_, std::vector<std::string>{"Two version of Other exists in this project"});

    Settings source;
    source.volume = 4;
    // Passing a value copies its contents into the registered asset: volume goes from 0 to 4 while
    // the address stays that of first, so pointers held elsewhere remain valid.
    Settings::_(source);
    EXPECT_EQ(Settings::_(), &first);
    EXPECT_EQ(first.volume, 4);
}

TEST_F(SingletonsTest, SOSingletonNeedsExactlyOneAssetAndSearchesAgainEachTime) {
    // The log spells the type with its full scope, so moving or renaming the class or its
    // namespace changes the expected text.
    const std::string name = "Korvane::CxClient::(anonymous namespace)::SOTransitionLike";
    EXPECT_EQ(SOTransitionLike::Instance(), nullptr);
    EXPECT_EQ(errors_, std::vector<std::string>{"SOSingleton: results length is 0 of " + name});
    engine_.DataAssets().Add<SOTransitionLike>("A");
    engine_.DataAssets().Add<SOTransitionLike>("B");
    // Drops the report about the missing asset, so that what is compared below comes from the two
    // calls that follow.
    errors_.clear();
    EXPECT_EQ(SOTransitionLike::Instance(), nullptr);
    // A failed search is not remembered: with two assets present each call searches and reports
    // anew, hence two equal messages.
    EXPECT_EQ(SOTransitionLike::Instance(), nullptr);
    EXPECT_EQ(errors_,
              std::vector<std::string>(2, "SOSingleton: results length is greater than 1 of " + name));
}

TEST_F(SingletonsTest, SOSingletonRegistersTheOnlyAsset) {
    SOTransitionLike& only = engine_.DataAssets().Add<SOTransitionLike>("Only");
    EXPECT_EQ(SOTransitionLike::Instance(), &only);
    EXPECT_EQ(SOTransitionLike::Instance(), &only);
    EXPECT_TRUE(errors_.empty());
}

TEST(SingletonLifetime, RegistrationsEndWithTheirEngine) {
    {
        // The inner block destroys the runner and its engine at the closing brace, while the
        // registrations are reached through static functions that could still be called
        // afterwards.
        HeadlessRunner runner;
        runner.Engine().DataAssets().Add<Settings>("Main");
        runner.Engine().DataAssets().Add<SOTransitionLike>("Only");
        ASSERT_NE(SOTransitionLike::Instance(), nullptr);
        runner.Engine().CreateObject("H")->AddComponent<Holder>();
        ASSERT_NE(Settings::_(), nullptr);
    }
    EXPECT_EQ(Settings::_(), nullptr);
    EXPECT_EQ(Holder::_(), nullptr);
    HeadlessRunner next;
    SOTransitionLike& again = next.Engine().DataAssets().Add<SOTransitionLike>("Only");
    // A pointer left over from the first engine would be returned here instead of the new asset if
    // the registration had survived.
    EXPECT_EQ(SOTransitionLike::Instance(), &again);
}

}  // namespace
}  // namespace Korvane::CxClient
