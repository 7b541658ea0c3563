/*
 * Drives the login scene's recovery panel through a headless engine and checks what it sends, when
 * its lock object shows and when it listens to the network state. Typed text goes in through
 * InputChanged, SendRecoverRequest turns it into a recorded account request, and the shared
 * network state cache then decides when input unlocks. The tests play the server by writing states
 * into that cache.
 */
#include "client/net/login/LoginPageHidRecovery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/app/NetworkStateData.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/net/LoginTestSupport.h"

namespace Korvane::CxClient::LoginScene {
namespace {

using CxClient::Testing::RecordedRequests;
using Network::NetworkState;
using Network::NetworkStateData;
using Utility::Cache::KCache;

class LoginPageHidRecoveryTest : public CxClient::Testing::LoginSceneTest {
protected:
    // The component is added while the panel is already active, before it has a lock. Hiding and
    // showing the panel once the lock is assigned lets it go through being shown with its lock in
    // place.
    LoginPageHidRecoveryTest() {
        SetAccountRequests(requests_);
        panel_ = engine_.CreateObject("RecoveryPanel");
        lock_ = engine_.CreateObject("Lock", panel_.Get());
        recovery_ = &panel_->AddComponent<LoginPageHidRecovery>();
        recovery_->lockObject = lock_;
        panel_->SetActive(false);
        panel_->SetActive(true);  // shown with its lock set
    }
    ~LoginPageHidRecoveryTest() override { SetAccountRequests(nullptr); }

    // Replaces the whole cached value instead of editing it, so that OnChanged listeners hear
    // about the new state.
    void SetState(NetworkState state) {
        KCache::NetworkState().SetValue(std::make_shared<NetworkStateData>(state, "Test : SetState"));
    }
    std::size_t Listeners() { return KCache::NetworkState().OnChanged.ListenerCount(); }

    std::shared_ptr<RecordedRequests> requests_ = std::make_shared<RecordedRequests>();
    Engine::Ref<Engine::GameObject> panel_;
    Engine::Ref<Engine::GameObject> lock_;
    LoginPageHidRecovery* recovery_ = nullptr;
};

TEST_F(LoginPageHidRecoveryTest, TheTypedHidIsPreviewedInMonospaceAndSentCleaned) {
    EXPECT_FALSE(lock_->ActiveSelf()) << "a shown panel starts unlocked";
    recovery_->InputChanged("  #K7Q#2 ");
    EXPECT_EQ(recovery_->PreviewText(), "<mspace=mspace=74>  #K7Q#2 </mspace>");
    recovery_->SendRecoverRequest();
    ASSERT_EQ(requests_->recoveries.size(), 1u);
    // The preview keeps the text as typed, but the request drops the outer spaces and the leading
    // #. The inner # stays, so "  #K7Q#2 " goes out as "K7Q#2".
    EXPECT_EQ(requests_->recoveries[0].Hid, "K7Q#2");
    EXPECT_EQ(requests_->recoveries[0].DeviceId, engine_.Device().InstallId());
    const auto& state = KCache::NetworkState().Value();
    EXPECT_EQ(state->State, NetworkState::WaitingForResponse);
    EXPECT_EQ(state->LastActor, "LoginPageHidRecovery : SendRecoverRequest");
}

TEST_F(LoginPageHidRecoveryTest, InputStaysLockedUntilTheNetworkStateReturnsToNoRequest) {
    // The cache is shared, so listeners are compared with this starting count and not with zero.
    const std::size_t before = Listeners();
    recovery_->InputChanged("ABC");
    recovery_->SendRecoverRequest();
    recovery_->SendRecoverRequest();  // a second press while locked listens once
    EXPECT_EQ(Listeners(), before + 1);
    EXPECT_TRUE(lock_->ActiveSelf());
    SetState(NetworkState::UpdateNeeded);
    EXPECT_TRUE(lock_->ActiveSelf());
    SetState(NetworkState::WaitingForResponse);
    EXPECT_TRUE(lock_->ActiveSelf());
    SetState(NetworkState::NoRequest);  // the ReplaceId or UserNotFound answer
    EXPECT_FALSE(lock_->ActiveSelf());
    EXPECT_EQ(Listeners(), before) << "unlocking stops listening";
    SetState(NetworkState::WaitingForResponse);  // someone else's request
    EXPECT_FALSE(lock_->ActiveSelf());
}

TEST_F(LoginPageHidRecoveryTest, HidingThePanelStopsListening) {
    const std::size_t before = Listeners();
    recovery_->SendRecoverRequest();
    EXPECT_EQ(Listeners(), before + 1);
    // Hiding while a request is still open must remove the listener too, or the hidden panel would
    // keep reacting to states.
    panel_->SetActive(false);
    EXPECT_EQ(Listeners(), before);
    panel_->SetActive(true);
    EXPECT_FALSE(lock_->ActiveSelf()) << "shown again, unlocked";
}

}  // namespace
}  // namespace Korvane::CxClient::LoginScene
