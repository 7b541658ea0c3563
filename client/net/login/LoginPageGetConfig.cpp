/*
 * Fetches the general configuration from the file server before the login and decides whether the
 * login may go on. Run drives it: Download yields a parsed configuration or nothing, the cached
 * copy stands in for a missing one, and the checks then start with the chosen configuration.
 * Entries in _checks hold Run back until they are removed; after that a download is cached and
 * _canLogin is set. The alive_ flag tells resumed tasks and late callbacks whether the loader
 * still exists.
 */
#include "client/net/login/LoginPageGetConfig.h"

#include <algorithm>
#include <any>
#include <exception>

#include <fmt/format.h>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "client/app/cache/KCache.h"
#include "client/net/config/ApplicationVersion.h"
#include "client/net/config/SOClientConfig.h"
#include "client/net/config/UpdateCheck.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/SystemServices.h"
#include "shared/serialization/Serializer.h"
#include "shared/version/Version.h"
#include "shared/version/VersionUtil.h"

namespace Korvane::CxClient::LoginScene {

using Utility::Log;
using Utility::PreGameConfig;

namespace {

constexpr const char* kConfigPath = "/GeneralConfig.json";

// Throws VersionFormatError when a version the update check needs does not parse, so that such a
// file is refused as a whole rather than stopping the check later.
void CheckVersions(const PreGameConfig& config) {
    // An absent version is handed to the converter as nullopt rather than skipped, so the
    // converter decides whether it is acceptable.
    for (const std::optional<std::string>& version : {config.ForceUpdateVersion, config.SoftUpdateVersion}) {
        CxShared::VersionUtil::ConvertSemanticToDotnetVersion(
            version ? std::optional<std::string_view>(*version) : std::nullopt);
    }
}

// The store page of the build's distribution, or nothing.
std::optional<std::string> StorePage(const PreGameConfig& config, CxShared::ClientDistribution distro) {
    if (!config.DownloadUrlMap)
        return std::nullopt;
    const std::string* url = config.DownloadUrlMap->Find(distro);
    // The address is returned as a copy, because the dialog's button keeps it beyond this call.
    return url ? std::optional<std::string>(*url) : std::nullopt;
}

}  // namespace

IUIElementContainer* LoginPageGetConfig::Container() {
    // A container set on the loader wins over the registered service; callers must handle null.
    return container_ ? container_ : GameController::TryGetService<IUIElementContainer>();
}

PreGameConfig LoginPageGetConfig::CachedConfig() {
    const std::shared_ptr<PreGameConfig>& cached = Utility::Cache::KCache::GeneralConfig().Value();
    return cached ? *cached : PreGameConfig{};
}

Engine::Task<std::optional<PreGameConfig>> LoginPageGetConfig::Download() {
    // Copied into the coroutine before the first wait, since after a resume the member may no
    // longer exist.
    const std::shared_ptr<bool> alive = alive_;
    if (!clientConfig) {
        Log::Error(std::string("No client network settings: the configuration is not downloaded"), kSection);
        co_return std::nullopt;
    }
    std::unique_ptr<HttpTextDownload> download;
    // A request that cannot even be set up counts as a failed download, so Run falls back to the
    // cached copy.
    try {
        download = std::make_unique<HttpTextDownload>(
            clientConfig->ServerIP, clientConfig->FileServerPort, kConfigPath, limits_,
            HttpTextTls{clientConfig->UseSSL, clientConfig->TrustedCertificatesFile});
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Sending download config request encountered error \"{0}\"", e.what()),
                   kSection);
        Log::Error(fmt::format("downloading config encountered error \"{0}\"", e.what()), kSection);
        co_return std::nullopt;
    }
    while (!download->Poll()) {
        co_await GetEngine().NextFrameAsync();
        // Tested right after the wait and before a member is used again: a destroyed loader ends
        // the task by cancellation.
        if (!*alive)
            throw Engine::OperationCanceledError();
    }
    const HttpTextResult& result = download->Result();
    if (!result.Succeeded) {
        Log::Error(fmt::format("downloading config encountered error \"{0}\"", result.Error), kSection);
        co_return std::nullopt;
    }
    // Bad JSON and a bad version string end the same way, with nothing returned, so a half-valid
    // file does not reach Run.
    try {
        PreGameConfig config = CxShared::Serialization::Serializer::FromJson<PreGameConfig>(result.Body);
        CheckVersions(config);
        co_return config;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Deserializing config encountered error \"{0}\"", e.what()), kSection);
        co_return std::nullopt;
    }
}

Engine::Task<void> LoginPageGetConfig::Run() {
    const std::shared_ptr<bool> alive = alive_;
    if (!clientConfig)
        clientConfig = GetEngine().DataAssets().Get<SOClientConfig>(SOClientConfig::kDefaultName);
    std::optional<PreGameConfig> downloaded = co_await Download();
    const PreGameConfig cached = CachedConfig();
    // The download wins, then the cached copy, then default values on a first start with neither.
    const PreGameConfig config = downloaded ? *downloaded : cached;

    _checks.clear();
    // Must run before the cache is replaced below, because it compares the new update time with
    // the cached one.
    CheckForLocalizationUpdate(config);
    CheckForUpdate(config);
    // With an empty list no frame is spent here. A forced update leaves its entry in place, so the
    // loop keeps running and the login stays shut.
    while (!_checks.empty()) {
        co_await GetEngine().NextFrameAsync();
        if (!*alive)
            throw Engine::OperationCanceledError();
    }
    // Only a usable download replaces the cached copy: a failed one leaves it as it was.
    if (downloaded)
        Utility::Cache::KCache::GeneralConfig().SetValue(
            std::make_shared<PreGameConfig>(std::move(*downloaded)));
    // Set last, so a cancellation or an exception above leaves the login closed.
    _canLogin = true;
}

void LoginPageGetConfig::CheckForLocalizationUpdate(const PreGameConfig& config) {
    // Without a download the configuration equals the cached copy, and an equal time does not
    // count as newer, so no import starts.
    if (!(config.LocalizationUpdateTime > CachedConfig().LocalizationUpdateTime))
        return;
    Log::Print(std::string("Updating Localization"), kSection);
    std::weak_ptr<bool> alive = alive_;
    remoteTexts_->StartImport(true, [this, alive](bool receivedNewData, const std::string& error) {
        // The import may finish after the loader is gone, so the flag is tested before the loader
        // is touched.
        if (auto live = alive.lock(); live && *live)
            LocalizationUpdated(receivedNewData, error);
    });
}

void LoginPageGetConfig::LocalizationUpdated(bool, const std::string& errorMsg) {
    Log::Print(std::string("Localization Updated"), kSection);
    RemoveCheck(ConfigCheck::Localization);
    if (!errorMsg.empty())
        Log::Error(fmt::format("Updating localization encountered error \"{0}\"", errorMsg), kSection);
}

void LoginPageGetConfig::CheckForUpdate(const PreGameConfig& config) {
    // Entered before the decision is made; each path that lets the login go on removes it again.
    _checks.push_back(ConfigCheck::UpdateVersion);
    const std::string app =
        applicationVersion_.empty() ? std::string(kApplicationVersion) : applicationVersion_;
    UpdateDecision decision;
    try {
        decision = DecideUpdate(app, config.ForceUpdateVersion, config.SoftUpdateVersion);
    } catch (const CxShared::VersionFormatError& e) {
        // No usable versions (a first start without a download): the server still checks the
        // version at the Welcome, so the login goes on.
        Log::Error(fmt::format("The update check is skipped: {0}", e.what()), kSection);
        RemoveCheck(ConfigCheck::UpdateVersion);
        return;
    }
    if (decision.Requirement == UpdateRequirement::None) {
        RemoveCheck(ConfigCheck::UpdateVersion);
        return;
    }
    const std::optional<std::string> storePage =
        StorePage(config, clientConfig ? clientConfig->ClientDistro : CxShared::ClientDistribution::None);
    const bool forced = decision.Requirement == UpdateRequirement::Forced;
    Log::Print(
        fmt::format("Force Update: {0} < {1}", decision.Application.ToString(), decision.Required.ToString()),
        kSection);

    IUIElementContainer* container = Container();
    IDialogText* dialog = container ? container->GetDialogText(false, false) : nullptr;
    // With no dialog to answer, a forced update keeps its entry and blocks the login, while an
    // optional one is dropped so that the player is not stuck.
    if (!dialog) {
        if (forced) {
            Log::Error(std::string("The forced update dialog cannot be shown; the login stays closed"),
                       kSection);
        } else {
            Log::Error(std::string("The optional update dialog cannot be shown; the login goes on"),
                       kSection);
            RemoveCheck(ConfigCheck::UpdateVersion);
        }
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    UIDataDialogText data;
    data.LocKeyDialog = forced ? kForceUpdateTerm : kOptionalUpdateTerm;
    data.LocKeyFirstBtnTxt = "UI/UIE_Ok_Text";
    // The store button leaves the dialog open.
    data.OnClickFirstBtn = [this, alive, storePage](const std::any&) {
        if (auto live = alive.lock(); live && *live)
            OpenStorePage(storePage);
    };
    // Only an optional update gets a refusal button, whose click removes the entry and lets Run go
    // on.
    if (!forced) {
        data.LocKeySecondBtnTxt = "UI/UIE_No_Text";
        data.OnClickSecondBtn = [this, alive, dialog](const std::any&) {
            if (auto live = alive.lock(); live && *live)
                RemoveCheck(ConfigCheck::UpdateVersion);
            dialog->Close(false);
        };
    }
    dialog->ShowDialog(data);
}

void LoginPageGetConfig::OpenStorePage(const std::optional<std::string>& url) {
    if (!url || url->empty())
        return;  // no store page for this build's distribution
    // An opener set on the loader replaces the engine's. Both report failure as text, with an
    // empty string for success.
    const std::string error = openUrl_ ? openUrl_(*url) : Engine::OpenUrl(*url);
    if (!error.empty())
        Log::Error(fmt::format("The store page cannot be opened: {0}", error), kSection);
}

void LoginPageGetConfig::RemoveCheck(ConfigCheck check) {
    // Erasing an entry that is already gone does nothing, so a repeated call has no further
    // effect.
    std::erase(_checks, check);
}

}  // namespace Korvane::CxClient::LoginScene
