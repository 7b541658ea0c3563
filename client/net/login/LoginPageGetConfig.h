#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/app/IGameService.h"
#include "client/app/PreGameConfig.h"
#include "client/app/Singletons.h"
#include "client/net/config/HttpTextDownload.h"
#include "client/net/config/RemoteTextSource.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {
class IUIElementContainer;
class SOClientConfig;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::LoginScene {

// The sixth application service: downloads "GeneralConfig.json" from the game server's file port,
// falls back to the cached copy when the download fails or brings something unusable, refreshes
// the texts when they changed, asks for an update when the version is too old, caches the file and
// then lets the login go on (CanLogin).
class LoginPageGetConfig : public Utility::Singleton::SingletonExistingComponent<LoginPageGetConfig>,
                           public IGameService {
public:
    enum class ConfigCheck { UpdateVersion = 0, Localization = 1 };

    static constexpr const char* kSection = "GeneralConfig";
    static constexpr const char* kForceUpdateTerm = "UI/UIE_Update_Force";
    static constexpr const char* kOptionalUpdateTerm = "UI/UIE_Update_Optional";

    // The network settings (set by the scene that places the loader; unset, the settings asset
    // SOClientConfig::kDefaultName is used).
    SOClientConfig* clientConfig = nullptr;

    Engine::Task<void> Run() override;
    void Shutdown() override {}
    bool CanLogin() const { return _canLogin; }

    void CheckForUpdate(const Utility::PreGameConfig& config);
    void CheckForLocalizationUpdate(const Utility::PreGameConfig& config);
    void LocalizationUpdated(bool receivedNewData, const std::string& errorMsg);

    // The checks still pending before the login.
    const std::vector<ConfigCheck>& Checks() const { return _checks; }

    // What the loader works with; each has a default (the element container: the root object's).
    void SetElementContainer(IUIElementContainer* container) { container_ = container; }
    void SetRemoteTexts(std::shared_ptr<IRemoteTextSource> source) { remoteTexts_ = std::move(source); }
    // Opens a store page; returns an error text, empty on success. Default: Engine::OpenUrl.
    void SetUrlOpener(std::function<std::string(const std::string&)> opener) { openUrl_ = std::move(opener); }
    void SetDownloadLimits(HttpTextLimits limits) { limits_ = limits; }
    void SetApplicationVersion(std::string version) { applicationVersion_ = std::move(version); }

protected:
    void OnSingletonDestroy() override { *alive_ = false; }

private:
    // The downloaded configuration, or nothing (logged) when it cannot be used.
    Engine::Task<std::optional<Utility::PreGameConfig>> Download();
    void OpenStorePage(const std::optional<std::string>& url);
    void RemoveCheck(ConfigCheck check);
    IUIElementContainer* Container();
    // The cached copy (KCache::GeneralConfig), or an empty record when nothing is cached.
    static Utility::PreGameConfig CachedConfig();

    bool _canLogin = false;
    std::vector<ConfigCheck> _checks;

    IUIElementContainer* container_ = nullptr;
    std::shared_ptr<IRemoteTextSource> remoteTexts_ = std::make_shared<NullRemoteTextSource>();
    std::function<std::string(const std::string&)> openUrl_;
    HttpTextLimits limits_;
    std::string applicationVersion_;
    // Tells a late answer of the remote texts that this loader is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Korvane::CxClient::LoginScene
