/*
 * Sends the typed hid to the server and keeps the panel locked until the shared network state is
 * back at rest. SendRecoverRequest sets that state, subscribes to it, locks and sends;
 * NetworkStateChanged later takes off the lock and ends the subscription. A networkListener_ of 0
 * means that nothing is subscribed.
 */
#include "client/net/login/LoginPageHidRecovery.h"

#include <memory>

#include "client/app/NetworkStateData.h"
#include "client/app/cache/KCache.h"
#include "client/net/linking/AccountRequests.h"
#include "client/net/login/HidText.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"

namespace Korvane::CxClient::LoginScene {

using Utility::Cache::KCache;

void LoginPageHidRecovery::InputChanged(const std::string& text) {
    inputText_ = text;
    previewText_ = "<mspace=mspace=74>" + text + "</mspace>";
}

// A panel disabled in mid-request has stopped listening, so no answer could unlock it; the lock is
// cleared here at the next opening.
void LoginPageHidRecovery::OnEnable() {
    if (lockObject)
        lockObject->SetActive(false);
}

void LoginPageHidRecovery::OnDisable() {
    StopListening();
}

void LoginPageHidRecovery::SendRecoverRequest() {
    KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
        Network::NetworkState::WaitingForResponse, "LoginPageHidRecovery : SendRecoverRequest"));
    // A second send keeps the running subscription, since another would overwrite the id that
    // StopListening needs.
    if (networkListener_ == 0)
        networkListener_ = KCache::NetworkState().OnChanged.Subscribe([this] { NetworkStateChanged(); });
    if (lockObject)
        lockObject->SetActive(true);
    CxShared::RecoverUser request;
    request.Hid = CleanHid(inputText_);
    request.DeviceId = GetEngine().Device().InstallId();
    AccountRequests().SendRecoverUser(request);
}

void LoginPageHidRecovery::NetworkStateChanged() {
    const std::shared_ptr<Network::NetworkStateData>& state = KCache::NetworkState().Value();
    // A missing state counts as finished, just like NoRequest.
    if (state && state->State != Network::NetworkState::NoRequest)
        return;
    if (lockObject)
        lockObject->SetActive(false);
    StopListening();
}

void LoginPageHidRecovery::StopListening() {
    if (networkListener_ != 0) {
        KCache::NetworkState().OnChanged.Unsubscribe(networkListener_);
        networkListener_ = 0;
    }
}

}  // namespace Korvane::CxClient::LoginScene
