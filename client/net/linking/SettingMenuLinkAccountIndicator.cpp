/*
 * Drives one account row: on start it picks the connect button or the connected mark from the
 * cached player record, and a press on connect adds a sign-in component of the row's type and
 * starts it. A failed link comes back through KCache::LinkAccountResult, which the row listens to
 * only between OnEnable and OnDisable.
 */
#include "client/net/linking/SettingMenuLinkAccountIndicator.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "client/app/cache/KCache.h"
#include "client/net/linking/GoogleSignInImplementation.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient::General {

using Utility::Cache::KCache;

void SettingMenuLinkAccountIndicator::Show(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object)
        object->SetActive(on);
}

void SettingMenuLinkAccountIndicator::Start() {
    const std::shared_ptr<CxShared::PlayerProfile>& profile = KCache::OurProfile().Value();
    // A missing record or a missing account list counts as not linked, so the row offers the
    // connect button.
    const bool linked = profile && profile->linkedAccounts &&
                        std::any_of(profile->linkedAccounts->begin(), profile->linkedAccounts->end(),
                                    [this](const CxShared::LinkedAccount& a) { return a.type == type; });
    Show(connectBtn, !linked);
    Show(connectedIndicator, linked);
    SetLoading(false);
    SetError(false);
    // A Bazaar row hides itself whole, whatever its link state.
    if (type == CxShared::LinkedAccountType::Bazaar)
        GetGameObject().SetActive(false);
}

void SettingMenuLinkAccountIndicator::OnEnable() {
    linkResultListener_ = KCache::LinkAccountResult().OnChanged.Subscribe([this] { LinkResultChanged(); });
}

void SettingMenuLinkAccountIndicator::OnDisable() {
    KCache::LinkAccountResult().OnChanged.Unsubscribe(linkResultListener_);
}

void SettingMenuLinkAccountIndicator::LinkResultChanged() {
    // The result is shared by the rows, so the type test keeps a failed Google link from marking
    // another row.
    const auto& [resultType, success] = KCache::LinkAccountResult().Value();
    // A success changes nothing here: the row shows the link when it starts with a record holding it.
    if (resultType == type && !success) {
        SetLoading(false);
        SetError(true);
    }
}

void SettingMenuLinkAccountIndicator::SignIn() {
    // Loading goes on first because GetImplementationBaby turns it off again before it throws for
    // an unsupported type.
    SetLoading(true);
    GetImplementationBaby().SignIn();
}

ISignInImplementation& SettingMenuLinkAccountIndicator::GetImplementationBaby() {
    switch (type) {
        case CxShared::LinkedAccountType::Google: {
            auto& google = GetGameObject().AddComponent<GoogleSignInImplementation>();
            // SetClient is called only when the row was given a client; the web client id is
            // passed either way.
            if (googleClient_)
                google.SetClient(googleClient_);
            google.SetWebClientId(googleWebClientId_);
            return google;
        }
        case CxShared::LinkedAccountType::Bazaar:
            return GetGameObject().AddComponent<BazaarSignInImplementation>();
        default:
            SetError(true);
            SetLoading(false);
            throw std::invalid_argument(
                fmt::format("type {0} is not defined in linking account script.", CxShared::EnumText(type)));
    }
}

}  // namespace Korvane::CxClient::General
