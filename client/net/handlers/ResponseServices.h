#pragma once
// What the response handlers call outside the connection and the cache: the connection object,
// the root object and the scene switch, the battle scene controller, and the screens of the
// battle, the main menu and the factory. Each is a narrow interface; the null implementations do
// nothing (the screens are not there yet), the default connection and host forward to NetCtrl,
// the root object and the scene switcher. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleServices.h"
#include "client/app/scenes/SceneName.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/factory/BourseConfigDTO.h"
#include "shared/model/factory/HarborShipMission.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/net/ServerRoutes.h"
#include "shared/net/records/ChatRecords.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient {

class IUIElementContainer;

// The connection object as the handlers and the login page use it.
class INetConnectionLink {
public:
    virtual ~INetConnectionLink() = default;
    virtual void SetMyId(std::int32_t id) = 0;
    virtual bool NetworkRecovery() const = 0;
    virtual void StopTimeoutTimer_Ping(bool sendNextPing) = 0;
    virtual void TryNetworkRecovery() = 0;
    // One request frame with a JSON body.
    virtual void SendString(std::string_view body, CxShared::ServerRoutes route) = 0;
    // The register request {username, deviceId}.
    virtual void SendRegister(const std::string& username, const std::string& deviceId) = 0;
    // The login page gives up on the server: Disconnected, then RetryLogin (the connect-error
    // dialog), as the page's ping time-out does.
    virtual void ReportConnectError() = 0;
};

// The live NetCtrl.
class NetCtrlLink final : public INetConnectionLink {
public:
    void SetMyId(std::int32_t id) override;
    bool NetworkRecovery() const override;
    void StopTimeoutTimer_Ping(bool sendNextPing) override;
    void TryNetworkRecovery() override;
    void SendString(std::string_view body, CxShared::ServerRoutes route) override;
    void SendRegister(const std::string& username, const std::string& deviceId) override;
    void ReportConnectError() override;
};

// The root object, the scene switch and the text dialogs.
class IAppHost {
public:
    virtual ~IAppHost() = default;
    virtual void SwitchScene(SceneName target) = 0;
    virtual void RestartApplication() = 0;
    // Null when there is no element container (or no root object).
    virtual IUIElementContainer* Elements() = 0;
};

// The root object's services and the scene switcher asset.
class DefaultAppHost final : public IAppHost {
public:
    void SwitchScene(SceneName target) override;
    void RestartApplication() override;
    IUIElementContainer* Elements() override;
};

// The battle scene controller's end-of-battle and validation steps.
class IBattleBoardLink {
public:
    virtual ~IBattleBoardLink() = default;
    virtual bool Exists() const { return false; }
    virtual void BattleResultReceived() {}
    // Whether the board has its result already.
    virtual bool ResultReceived() const { return false; }
    virtual void ForceConcludeBattle(int /*delay*/) {}
    // Answers the server's validation request on the same route.
    virtual void CheckAndSendBattleValidationResult(const std::string& /*battleId*/) {}
};

// The battle presentation's chat panel.
class IBattleScreens {
public:
    virtual ~IBattleScreens() = default;
    // Adds a line when a battle chat panel exists.
    virtual void ChatAddLine(const CxShared::UpdateChatResponse&) {}
};

// The screens of the main menu that the handlers open (through the screen stack's references).
enum class MenuScreen : int { PanelChestOpen = 0, UnconsumedRewardsView = 1, ConsumedRewardView = 2 };

class IMenuScreens {
public:
    virtual ~IMenuScreens() = default;
    virtual bool IsOpen(MenuScreen) const { return false; }
    virtual void Open(MenuScreen) {}
    virtual void Close(MenuScreen) {}
    virtual void InitChestPanel(CxShared::ChestType) {}
    virtual void FillChestPanel(const std::vector<CxShared::RewardItem>&) {}
    virtual void InitUnconsumedRewards(const std::vector<CxShared::UnconsumedReward>&) {}
    virtual void InitConsumedRewards(const std::vector<CxShared::UnconsumedReward>&) {}
};

// The factory screens: the harbor report, the harbor missions and the market selection.
class IFactoryScreens {
public:
    virtual ~IFactoryScreens() = default;
    virtual void HarborReportAddLine(const CxShared::HarborEventResponse&) {}
    // One entry per slot; null entries are slots the reply leaves as they are.
    virtual void UpdateAllMissionsRecieved(const std::vector<std::optional<CxShared::HarborShipMission>>&) {}
    virtual void MarketOnConfigRecieved(const CxShared::BourseConfigDTO&) {}
};

// Everything above. Members left null take the defaults: NetCtrlLink, DefaultAppHost and the null
// implementations of the board and the screens.
struct ResponseServices {
    std::shared_ptr<INetConnectionLink> connection;
    std::shared_ptr<IAppHost> host;
    std::shared_ptr<IBattleBoardLink> board;
    std::shared_ptr<IBattleScreens> battleScreens;
    std::shared_ptr<IMenuScreens> menuScreens;
    std::shared_ptr<IFactoryScreens> factoryScreens;
    // The battle model's services of a battle state the handlers make (null members: the null
    // implementations of the battle model).
    BattleServices battle;

    ResponseServices Resolved() const;
};

}  // namespace Korvane::CxClient
