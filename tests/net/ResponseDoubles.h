/*
 * Each double answers one interface in one of two ways: it stores the arguments of a call in
 * public vectors and counters, or it returns a public field that the test set beforehand. A test
 * therefore steers a handler through fields such as recovery or exists, runs it, and reads the
 * records afterwards. FakeHost holds FakeElements, which holds FakeDialog, so a dialog text shown
 * by way of the root object ends up in elements.dialog.shown. Nothing here clears a record, so a
 * fresh double is needed wherever counts must start at zero.
 */
#pragma once
// Recording doubles of everything the response handlers call: the connection, the root object, the
// board and the screens. No test framework, so the fuzz targets use them as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/UIElementContainer.h"
#include "client/net/handlers/ResponseServices.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient::Testing {

using CxShared::ServerRoutes;
using CxShared::Serialization::Serializer;

// The body is an owned copy, because SendString receives a view whose text may be gone by the time
// a test looks at it.
struct SentFrame {
    ServerRoutes route;
    std::string body;
};

struct FakeConnection : INetConnectionLink {
    std::int32_t myId = 0;
    bool recovery = false;
    // One entry per call with the value of next, so the size also tells how often the timer was
    // stopped.
    std::vector<bool> pingStops;
    int recoveries = 0;
    int connectErrors = 0;
    std::vector<SentFrame> sent;

    void SetMyId(std::int32_t id) override { myId = id; }
    bool NetworkRecovery() const override { return recovery; }
    void StopTimeoutTimer_Ping(bool next) override { pingStops.push_back(next); }
    // Counts the attempt but leaves recovery as it is: NetworkRecovery() keeps giving the test's
    // answer until the test changes it.
    void TryNetworkRecovery() override { ++recoveries; }
    void ReportConnectError() override { ++connectErrors; }
    void SendString(std::string_view body, ServerRoutes route) override {
        sent.push_back({route, std::string(body)});
    }
    // Registration is turned into the same JSON body and the same list as other frames, so its
    // order among them can be checked and SentRecord can read it back.
    void SendRegister(const std::string& username, const std::string& deviceId) override {
        CxShared::RegisterRequest request;
        request.username = username;
        request.deviceId = deviceId;
        sent.push_back({ServerRoutes::Register, Serializer::ToJson(request)});
    }

    // Does not look at the route, so check sent[i].route first. An index past the last frame
    // throws std::out_of_range.
    template <class T>
    T SentRecord(std::size_t i) const {
        return Serializer::FromJson<T>(sent.at(i).body);
    }
};

struct FakeDialog : IDialogText {
    std::vector<UIDataDialogText> shown;
    std::vector<bool> closes;  // closeImmediately of each Close
    void ShowDialog(const UIDataDialogText& data) override { shown.push_back(data); }
    void Close(bool closeImmediately) override { closes.push_back(closeImmediately); }
};

struct FakeElements : IUIElementContainer {
    FakeDialog dialog;
    std::vector<std::pair<bool, bool>> requests;  // (reuseOpenedElement, setSortingToTop)
    // Both flags are recorded but do not affect the result: the same dialog comes back for each
    // request. The pointer is borrowed and lives as long as this object.
    IDialogText* GetDialogText(bool reuse, bool top) override {
        requests.emplace_back(reuse, top);
        return &dialog;
    }
    // There is no overlay double; code that asks for one has to cope with null.
    IWaitingOverlay* GetWaitingOverlay(bool, bool) override { return nullptr; }
};

struct FakeHost : IAppHost {
    std::vector<SceneName> switches;
    int restarts = 0;
    FakeElements elements;
    void SwitchScene(SceneName target) override { switches.push_back(target); }
    void RestartApplication() override { ++restarts; }
    IUIElementContainer* Elements() override { return &elements; }
};

struct FakeBoard : IBattleBoardLink {
    // No method here sets this, so a test that needs a running battle sets it to true itself.
    bool exists = false;
    bool resultReceived = false;
    std::vector<std::string> calls;
    bool Exists() const override { return exists; }
    // Besides the log entry this flips the flag that ResultReceived() returns, so a handler that
    // asks later in the same test sees the result as received.
    void BattleResultReceived() override {
        calls.push_back("BattleResultReceived");
        resultReceived = true;
    }
    bool ResultReceived() const override { return resultReceived; }
    // The argument becomes part of the text: a delay of 3 is recorded as "ForceConcludeBattle(3)",
    // and one comparison covers both the call and its value.
    void ForceConcludeBattle(int delay) override {
        calls.push_back("ForceConcludeBattle(" + std::to_string(delay) + ")");
    }
    void CheckAndSendBattleValidationResult(const std::string& id) override {
        calls.push_back("Validate(" + id + ")");
    }
};

struct FakeMenuScreens : IMenuScreens {
    // Indexed by the numeric value of MenuScreen, which must stay within 0 to 2; a screen with a
    // higher value needs a longer array.
    bool open[3] = {false, false, false};
    std::vector<std::string> calls;
    std::vector<CxShared::RewardItem> chestRewards;
    std::vector<CxShared::UnconsumedReward> unconsumed, consumed;

    static int I(MenuScreen s) { return static_cast<int>(s); }
    bool IsOpen(MenuScreen s) const override { return open[I(s)]; }
    // The screen is recorded by number, so the value 1 gives "Open1". Opening a screen that is
    // already open adds another entry.
    void Open(MenuScreen s) override {
        open[I(s)] = true;
        calls.push_back("Open" + std::to_string(I(s)));
    }
    void Close(MenuScreen s) override {
        open[I(s)] = false;
        calls.push_back("Close" + std::to_string(I(s)));
    }
    void InitChestPanel(CxShared::ChestType t) override {
        calls.push_back("InitChest" + std::to_string(int(t)));
    }
    // The rewards hold just the latest call, while calls keeps the history; the two reward lists
    // below work the same way.
    void FillChestPanel(const std::vector<CxShared::RewardItem>& r) override {
        calls.push_back("FillChest");
        chestRewards = r;
    }
    void InitUnconsumedRewards(const std::vector<CxShared::UnconsumedReward>& r) override {
        calls.push_back("InitUnconsumed");
        unconsumed = r;
    }
    void InitConsumedRewards(const std::vector<CxShared::UnconsumedReward>& r) override {
        calls.push_back("InitConsumed");
        consumed = r;
    }
};

struct FakeFactoryScreens : IFactoryScreens {
    std::vector<CxShared::HarborEventResponse> lines;
    // One outer element per update. The inner optionals are kept, so an empty slot stays distinct
    // from a mission.
    std::vector<std::vector<std::optional<CxShared::HarborShipMission>>> missions;
    std::vector<CxShared::BourseConfigDTO> markets;
    void HarborReportAddLine(const CxShared::HarborEventResponse& r) override { lines.push_back(r); }
    void UpdateAllMissionsRecieved(
        const std::vector<std::optional<CxShared::HarborShipMission>>& m) override {
        missions.push_back(m);
    }
    void MarketOnConfigRecieved(const CxShared::BourseConfigDTO& c) override { markets.push_back(c); }
};

struct FakeBattleScreens : IBattleScreens {
    std::vector<CxShared::UpdateChatResponse> lines;
    void ChatAddLine(const CxShared::UpdateChatResponse& r) override { lines.push_back(r); }
};

}  // namespace Korvane::CxClient::Testing
