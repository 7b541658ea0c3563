/*
 * Follows a press on an account row through to the link request. The row adds a sign-in component,
 * which calls the scripted client and waits; the test completes the attempt, and after a delay the
 * request lands in requests_ or the failure shows in the row. The outcome travels through the
 * cached LinkAccountResult, which the row listens to, while the network state is set at the start
 * and the end of the work. Time moves only when a test steps the runner, so a test must call
 * Settle before it looks at the outcome.
 */
#include "client/net/linking/SettingMenuLinkAccountIndicator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "client/app/NetworkStateData.h"
#include "client/net/linking/GoogleSignInImplementation.h"
#include "engine/platform/DeviceInfo.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/net/LoginTestSupport.h"

namespace Korvane::CxClient::General {
namespace {

using CxClient::Testing::RecordedRequests;
using CxShared::LinkedAccountType;
using Network::NetworkState;
using Utility::Cache::KCache;

// A sign-in client that completes when the test says so.
class ScriptedSignInClient final : public IGoogleSignInClient {
public:
    // Nothing completes here. Both lists grow together, so the attempt number is the index in
    // either one.
    void SignIn(const GoogleSignInConfiguration& configuration,
                std::function<void(const GoogleSignInResult&)> onCompleted) override {
        configurations.push_back(configuration);
        pending.push_back(std::move(onCompleted));
    }
    // The callback stays in the list, so later attempts keep their numbers. An attempt that was
    // never started throws std::out_of_range.
    void Complete(std::size_t attempt, const GoogleSignInResult& result) { pending.at(attempt)(result); }

    std::vector<GoogleSignInConfiguration> configurations;
    std::vector<std::function<void(const GoogleSignInResult&)>> pending;
};

// Both credentials contain SECRET, while the user id and the address do not, so a single search of
// the logs finds a leak of either one.
GoogleSignInResult Signed() {
    GoogleSignInResult r;
    r.Result = GoogleSignInResult::Outcome::Succeeded;
    r.User = GoogleSignInUser{"g-user-17", "player@example.org", "ID-TOKEN-SECRET", "AUTH-CODE-SECRET"};
    return r;
}
GoogleSignInResult Canceled() {
    GoogleSignInResult r;
    r.Result = GoogleSignInResult::Outcome::Canceled;
    return r;
}

class SettingMenuLinkAccountIndicatorTest : public CxClient::Testing::LoginSceneTest {
protected:
    // Each network state change becomes one text, the state's number followed by its actor, for
    // example "0 GoogleRow : SignIn". The state must not be null when it changes, since the
    // callback dereferences it.
    SettingMenuLinkAccountIndicatorTest() {
        SetAccountRequests(requests_);
        states_listener_ = KCache::NetworkState().OnChanged.Subscribe([this] {
            const auto& s = KCache::NetworkState().Value();
            states_.push_back(std::to_string(static_cast<int>(s->State)) + " " + s->LastActor.value_or(""));
        });
    }
    // The cache and the request hook are static and outlive this object, so both must let go of it
    // here.
    ~SettingMenuLinkAccountIndicatorTest() override {
        KCache::NetworkState().OnChanged.Unsubscribe(states_listener_);
        SetAccountRequests(nullptr);
    }

    // Works on a copy and sets it as a new value, so the profile object others may hold stays
    // unchanged. emplace starts a new list, so the given account ends up as the sole linked one.
    void LinkInProfile(LinkedAccountType type) {
        auto profile = std::make_shared<CxShared::PlayerProfile>(*KCache::OurProfile().Value());
        CxShared::LinkedAccount account;
        account.type = type;
        profile->linkedAccounts.emplace().push_back(account);
        KCache::OurProfile().SetValue(profile);
    }

    struct Row {
        Engine::Ref<Engine::GameObject> object, connect, connected, error, loading;
        // Belongs to the row's object and is invalid once that object is destroyed.
        SettingMenuLinkAccountIndicator* indicator = nullptr;
    };
    // The object's name reappears as the actor in states_, so the tests that expect "GoogleRow :
    // SignIn" depend on this default.
    Row MakeRow(LinkedAccountType type, const char* name = "GoogleRow") {
        Row row;
        row.object = engine_.CreateObject(name);
        row.connect = engine_.CreateObject("Connect", row.object.Get());
        row.connected = engine_.CreateObject("Connected", row.object.Get());
        row.error = engine_.CreateObject("Error", row.object.Get());
        row.loading = engine_.CreateObject("Loading", row.object.Get());
        // The type, the four indicators and the client must be in place before the step below, in
        // which the component starts and sets up the row.
        row.indicator = &row.object->AddComponent<SettingMenuLinkAccountIndicator>();
        row.indicator->type = type;
        row.indicator->connectBtn = row.connect;
        row.indicator->connectedIndicator = row.connected;
        row.indicator->errorIndicator = row.error;
        row.indicator->loadingIndicator = row.loading;
        row.indicator->SetGoogleSignIn(client_, "web-client-id.example");
        runner_.Step();  // Start
        return row;
    }
    // The end of the frame and the second after it.
    void Settle() { runner_.RunFor(1.2); }

    std::shared_ptr<RecordedRequests> requests_ = std::make_shared<RecordedRequests>();
    std::shared_ptr<ScriptedSignInClient> client_ = std::make_shared<ScriptedSignInClient>();
    std::vector<std::string> states_;
    Engine::SubscriptionId states_listener_ = 0;
};

TEST_F(SettingMenuLinkAccountIndicatorTest, ARowShowsWhetherItsAccountIsLinked) {
    Row unlinked = MakeRow(LinkedAccountType::Google, "Unlinked");
    EXPECT_TRUE(unlinked.connect->ActiveSelf());
    EXPECT_FALSE(unlinked.connected->ActiveSelf());
    EXPECT_FALSE(unlinked.error->ActiveSelf());
    EXPECT_FALSE(unlinked.loading->ActiveSelf());

    // The account is linked before the second row is made, because that row has to find it at its
    // start. Nothing is claimed about the row already on show.
    LinkInProfile(LinkedAccountType::Google);
    Row linked = MakeRow(LinkedAccountType::Google, "Linked");
    EXPECT_FALSE(linked.connect->ActiveSelf());
    EXPECT_TRUE(linked.connected->ActiveSelf());

    Row bazaar = MakeRow(LinkedAccountType::Bazaar, "Bazaar");
    EXPECT_FALSE(bazaar.object->ActiveSelf()) << "a Bazaar row hides itself as soon as it starts";
}

TEST_F(SettingMenuLinkAccountIndicatorTest, ASuccessfulSignInAsksTheServerToLinkTheAccount) {
    Row row = MakeRow(LinkedAccountType::Google);
    row.indicator->SignIn();
    EXPECT_TRUE(row.loading->ActiveSelf());
    // Guards the access to the first configuration below.
    ASSERT_EQ(client_->configurations.size(), 1u);
    const GoogleSignInConfiguration& config = client_->configurations[0];
    EXPECT_TRUE(config.RequestIdToken && config.RequestAuthCode && config.RequestEmail);
    EXPECT_FALSE(config.UseGameSignIn);
    EXPECT_EQ(config.WebClientId, "web-client-id.example");
    EXPECT_TRUE(Logged("[KLOG Log][GoogleSignIn] Signing in request...."));

    // The callback runs inside this call, yet no request may exist until Settle lets the time
    // pass.
    client_->Complete(0, Signed());
    EXPECT_TRUE(requests_->links.empty()) << "sent a second after the sign-in ends";
    Settle();
    ASSERT_EQ(requests_->links.size(), 1u);
    const CxShared::LinkAccountRequestDTO& link = requests_->links[0];
    ASSERT_TRUE(link.data.has_value());
    EXPECT_EQ(link.data->type, LinkedAccountType::Google);
    // The token field carries the user id, not the ID token, which has a field of its own.
    EXPECT_EQ(link.data->token, "g-user-17");
    EXPECT_EQ(link.data->email, "player@example.org");
    EXPECT_EQ(link.data->idToken, "ID-TOKEN-SECRET");
    EXPECT_EQ(link.data->authCode, "AUTH-CODE-SECRET");
    EXPECT_EQ(link.deviceId, engine_.Device().InstallId());
    EXPECT_EQ(KCache::LinkAccountResult().Value(), std::make_pair(LinkedAccountType::Google, true));
    // Comparing the whole list also shows that there was no third change: the state goes to 1 for
    // the sending and back to 0 in the row's name.
    EXPECT_EQ(states_, (std::vector<std::string>{"1 SignInImplementation : SendDataToServer",
                                                 "0 GoogleRow : SignIn"}));
    EXPECT_FALSE(row.error->ActiveSelf()) << "a success changes nothing in the row";
    EXPECT_TRUE(row.loading->ActiveSelf());
    // Searches the lines of both logs, so a credential must not slip out through the engine's log
    // either.
    for (const auto& line : clientLog_) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << "credentials are never logged: " << line;
    }
    for (const auto& line : engineLog_) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << "credentials are never logged: " << line;
    }
}

TEST_F(SettingMenuLinkAccountIndicatorTest, AFailedOrCanceledSignInShowsTheErrorAndSendsNothing) {
    // Three ways to fail without setting an outcome. An inner error marked true is logged with its
    // code and text, one marked false with its text alone, and without an inner error the
    // FailureText is used.
    GoogleSignInResult signInError;
    signInError.InnerError = GoogleSignInInnerError{true, "NETWORK_ERROR", "no route"};
    GoogleSignInResult noInner;
    noInner.FailureText = "boom";
    GoogleSignInResult otherInner;
    otherInner.InnerError = GoogleSignInInnerError{false, "", "bad state"};
    struct Case {
        GoogleSignInResult result;
        const char* logged;
    };
    const Case cases[] = {
        {Canceled(), "[KLOG Log][GoogleSignIn] Canceled"},
        {signInError, "[KLOG Log][GoogleSignIn] Got Error: NETWORK_ERROR no route"},
        {noInner, "[KLOG Log][GoogleSignIn] Got Unexpected Exception?!?boom"},
        {otherInner, "[KLOG Log][GoogleSignIn] Got Unexpected Exception?!?bad state"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].logged);
        // The previous pass left the pair Google and false behind. Clearing it makes sure that the
        // value checked below was written in this pass.
        KCache::LinkAccountResult().SetValue({LinkedAccountType::None, false});
        Row row = MakeRow(LinkedAccountType::Google);
        row.indicator->SignIn();
        // Each pass starts one attempt and the client keeps the old ones, so the case number is
        // also the attempt number: the third case completes attempt 2.
        client_->Complete(i, cases[i].result);
        Settle();
        EXPECT_TRUE(Logged(cases[i].logged));
        EXPECT_EQ(KCache::LinkAccountResult().Value(), std::make_pair(LinkedAccountType::Google, false));
        EXPECT_TRUE(row.error->ActiveSelf());
        EXPECT_FALSE(row.loading->ActiveSelf());
        // The list grows over all passes, so just its last entry belongs to this one.
        EXPECT_EQ(states_.back(), "0 GoogleRow : SignIn");
        // Removes the row, so that it does not listen to the results of the later cases.
        engine_.DestroyImmediate(row.object);
    }
    EXPECT_TRUE(requests_->links.empty());
}

TEST_F(SettingMenuLinkAccountIndicatorTest, WithoutASignInClientOnThisPlatformTheRowShowsItsError) {
    Row row = MakeRow(LinkedAccountType::Google);
    // Takes away the scripted client that MakeRow had set. No Complete follows, so the failure has
    // to come from the sign-in itself.
    row.indicator->SetGoogleSignIn(nullptr, "");  // the platform default
    row.indicator->SignIn();
    Settle();
    EXPECT_TRUE(
        Logged("[KLOG Log][GoogleSignIn] Got Unexpected Exception?!?Google sign-in is not available on this "
               "platform"));
    EXPECT_TRUE(row.error->ActiveSelf());
    EXPECT_TRUE(requests_->links.empty());
}

TEST_F(SettingMenuLinkAccountIndicatorTest, EveryPressStartsASignInWithItsOwnComponent) {
    Row row = MakeRow(LinkedAccountType::Google);
    row.indicator->SignIn();
    row.indicator->SignIn();
    // The second press is not held back by the first, which is still waiting, and its component is
    // not reused.
    EXPECT_EQ(client_->pending.size(), 2u);
    EXPECT_EQ(row.object->GetComponents<GoogleSignInImplementation>().size(), 2u);
}

TEST_F(SettingMenuLinkAccountIndicatorTest, OnlyAFailureOfItsOwnTypeReachesAShownRow) {
    Row row = MakeRow(LinkedAccountType::Google);
    // The row compares the type of the result with its own, so a failed Bazaar link leaves a
    // Google row as it was.
    KCache::LinkAccountResult().SetValue({LinkedAccountType::Bazaar, false});
    EXPECT_FALSE(row.error->ActiveSelf());
    row.object->SetActive(false);
    KCache::LinkAccountResult().SetValue({LinkedAccountType::Google, false});
    // Switching the row on again does not make it catch up: the failure stored in the meantime
    // stays unseen.
    row.object->SetActive(true);
    EXPECT_FALSE(row.error->ActiveSelf()) << "a hidden row does not listen";
    // The value is the same as the one already stored, and still the row hears of it, so setting
    // an equal value notifies as well. A second failure in a row therefore shows too.
    KCache::LinkAccountResult().SetValue({LinkedAccountType::Google, false});
    EXPECT_TRUE(row.error->ActiveSelf());
}

TEST_F(SettingMenuLinkAccountIndicatorTest, ARowOfAnotherTypeFailsItsButtonPress) {
    Row row = MakeRow(LinkedAccountType::None);
    try {
        // The exception reaches the caller, but the row is first left in its error state with
        // loading switched off, as checked after the catch.
        row.indicator->SignIn();
        FAIL() << "no sign-in for the type None";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "type None is not defined in linking account script.");
    }
    EXPECT_TRUE(row.error->ActiveSelf());
    EXPECT_FALSE(row.loading->ActiveSelf());
    EXPECT_TRUE(client_->pending.empty());
}

TEST_F(SettingMenuLinkAccountIndicatorTest, BazaarSignsInToNothing) {
    Row row = MakeRow(LinkedAccountType::Bazaar);
    // The row has hidden itself by now, yet it still hands out the implementation for its type.
    ISignInImplementation& bazaar = row.indicator->GetImplementationBaby();
    bazaar.SignIn();
    Settle();
    // The type None marks data without an account, and even after the delay no request is sent and
    // the Google client is not called.
    EXPECT_EQ(bazaar.GetData().type, LinkedAccountType::None);
    EXPECT_TRUE(requests_->links.empty());
    EXPECT_TRUE(client_->pending.empty());
}

}  // namespace
}  // namespace Korvane::CxClient::General
