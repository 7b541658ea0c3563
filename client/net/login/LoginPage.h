#pragma once
// The controller of the login scene: waits for the server's Welcome and for the configuration
// check, logs in with the identity stored on the device or registers a new account first, takes
// the login reply (cached by the login handler), waits until the application's start-up has
// completed and then enters the main menu, or asks for the first tutorial battle for a brand-new
// player. A page that waits on the server past its login deadline gives up through the connection
// (the connect-error dialog and its restart); a refused login gets its own dialog. The screen parts (the
// progress bar) and what it reads elsewhere are behind ILoginPageEnvironment, so the page runs and is tested
// without screens. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "client/app/analytics/IAnalyticEvent.h"
#include "client/net/handlers/ResponseServices.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "shared/net/records/LoginRecords.h"

namespace Korvane::CxClient {

// What the login page reads and tells outside the connection.
class ILoginPageEnvironment {
public:
    virtual ~ILoginPageEnvironment() = default;
    // The configuration loader allows the login (no forced update, configuration ready).
    virtual bool CanLogin() = 0;
    virtual std::string LanguageCode() = 0;
    virtual std::string Translate(std::string_view term) = 0;
    // The current screen resolution's width / height.
    virtual float ResolutionRatio() = 0;
    virtual void SendEvent(const IAnalyticEvent::ResolutionRatioEvent&) {}
    virtual void SendEvent(const IAnalyticEvent::SetArenaEvent&) {}
    // The progress bar: moves its fill to the value over the seconds (0: at once).
    virtual void SetProgress(float /*fill*/, float /*seconds*/) {}
    // The tutorial step machine: the player is in the tutorial, and the current step's key.
    virtual bool IsInTutorial() { return false; }
    virtual std::string CurrentTutorialStepKey() { return {}; }
    // The badge cache of the owned cards, refreshed after a first registration.
    virtual void UpdateCardBadgeCache() {}
    // Starts the downloads of the images the cached offers need.
    virtual void DownloadOfferImages() {}
};

struct LoginPageSettings {
    float RegisterDelay = 0;  // seconds before the scene change after a new registration
    float Fadeoutdelay = 0;   // seconds after the login reply after a new registration
    CxShared::ClientDistribution distribution = CxShared::ClientDistribution::None;
};

class LoginPage : public Engine::Component {
public:
    // The tutorial step whose player goes straight into the first tutorial battle.
    static constexpr std::string_view kWelcomeStep = "D_Welcome_01";
    // The default player name for the Persian localization, whatever the table says.
    static constexpr std::string_view kPersianDefaultName = "شما";
    // How long the page waits on the server, in real seconds, before it gives up: the first
    // ping's delay plus the login page's ping time-out. The clock runs while no Welcome has come
    // and while a register or login request waits for its answer; the wait for the page's own
    // configuration check does not count. Failed pings and reconnects never restart it.
    static constexpr double kLoginDeadlineSeconds = 21.0;

    LoginPage(LoginPageSettings settings, std::shared_ptr<ILoginPageEnvironment> environment,
              std::shared_ptr<INetConnectionLink> connection = nullptr,
              std::shared_ptr<IAppHost> host = nullptr);

    // The live page; null outside the login scene.
    static LoginPage* Instance() { return instance_.Get(); }

    // The Welcome of a fresh session: waits until the login is allowed, then logs in or registers.
    void WelcomeReceived();
    void sendLoginOrRegister();
    void SendRegisterReq_OnClick();
    void performRegister(const CxShared::RegisterResponse& r);
    void setConfigAndProfileAndContinue(const CxShared::LoginResponse& r);
    // The server refused the stored identity: the page stops waiting (the handler shows the dialog).
    void LoginRefused();
    // Leaves the login scene once the start-up has completed.
    static Engine::Task<void> LoadScene();

    bool ClientNewlyRegistered() const { return _clientNewlyRegistered; }
    bool IsRegister() const { return _isRegister; }
    bool ResponseRecieved() const { return _responseRecieved; }
    // The deadline passed and the page gave up.
    bool GaveUp() const { return gaveUp_; }
    bool Refused() const { return refused_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitThenLogin();
    Engine::Routine WaitForResponse(float t, float t2);
    Engine::Routine LoginDeadline();
    void StopLoginRoutines();
    static Engine::Task<void> LoadSceneLogged();

    static inline Engine::Ref<LoginPage> instance_;

    LoginPageSettings settings_;
    std::shared_ptr<ILoginPageEnvironment> environment_;
    std::shared_ptr<INetConnectionLink> connection_;
    std::shared_ptr<IAppHost> host_;
    bool _clientNewlyRegistered = false;
    bool _isRegister = false;
    bool _responseRecieved = false;
    bool welcomed_ = false;
    bool gaveUp_ = false;
    bool refused_ = false;
    // The current Welcome's routines: a Welcome of a new connection replaces them.
    Engine::RoutineHandle loginRoutine_{}, responseRoutine_{};
};

}  // namespace Korvane::CxClient
