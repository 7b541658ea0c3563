/*
 * Lets a test run one panel and then read what it asked for as plain strings. The PanelTest
 * constructor installs two recorders and fills the static caches that panels read. A test then
 * changes the cached profile or battle, or feeds in a frame with Deliver, and advances runner_
 * when frames are needed. Whatever the panel sends ends up in the `sent` list of links_ or
 * commands_, in call order. The recorders and caches are reached through static functions, so the
 * destructor has to undo the setup before the next test.
 */
#pragma once
// The battle's panels on a headless engine: a cached player record with daily tasks, the tutorial
// step machine, the daily-task listener with the commands it runs recorded, a battle state for the
// battle-end record, and the panels' requests and scene switch recorded instead of sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleState.h"
#include "client/app/Command.h"
#include "client/app/CommandReportSink.h"
#include "client/app/cache/KCache.h"
#include "client/battle_view/BattleViewLinks.h"
#include "client/net/NetCtrl.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient::Testing {

class RecordedLinks final : public IBattleViewLinks {
public:
    void SendGetProfile() override {
        sent.push_back("GetProfile");
        // The step is copied at the moment of the call, so a test can tell whether the tutorial
        // moved on before or after the request. With no cached profile it is -1.
        const auto& profile = Utility::Cache::KCache::OurProfile().Value();
        stepAtGetProfile = profile ? profile->currentTutorialStep : -1;
    }
    int stepAtGetProfile = -1;  // the tutorial step when the profile was last asked for
    void SendBattleEmote(const CxShared::BattleEmote& e) override {
        sent.push_back("BattleEmote " + e.emoteCode.value_or("(none)"));
    }
    void SendUpdateChat(const CxShared::UpdateChatRequest& r) override {
        sent.push_back("UpdateChat " + std::to_string(r.i));
    }
    void SendChatLine(const CxShared::SendChatLineRequest& r) override {
        sent.push_back("SendChat [" + r.t.value_or("(none)") + "]");
    }
    void SendStartBattle(const CxShared::StartBattleRequest& r) override {
        // The mode is written as its enum number, so a request for Tutorial_2 reads "StartBattle
        // 3".
        sent.push_back("StartBattle " + std::to_string(static_cast<int>(r.mode)));
    }
    void SwitchToMenuScene() override { sent.push_back("MenuScene"); }

    std::vector<std::string> sent;  // in order
};

class RecordedCommands final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& r) override {
        sent.push_back(r.Name.value_or("?") + " " + r.JsonContent.value_or("?"));
    }
    // Batches leave no entry, so an empty `sent` says nothing about commands reported in a batch.
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    std::vector<std::string> sent;
};

class PanelTest : public ::testing::Test {
protected:
    PanelTest() {
        using Utility::Cache::KCache;
        links_ = std::make_shared<RecordedLinks>();
        SetBattleViewLinks(links_);
        Command::SetReportSink(&commands_);
        KCache::OurProfile().SetValue(std::make_shared<CxShared::PlayerProfile>());
        KCache::Battle().SetValue(std::make_shared<Utility::Cache::CacheBattle>());
        tutorial_ = &engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
        RegisterDailyTaskListenerTemplate(engine_);
        // Position 1 is the last of the two keys, which counts as ended. This has to come after
        // the profile is cached, because SetTutorial writes the position through Profile().
        SetTutorial({"A_Victory_Battle", "Done"}, 1);  // past the tutorial
        CxShared::ProfileDailyTaskData task;
        task.taskType = CxShared::DailyTaskType::WinBattle;
        task.state = CxShared::DailyTaskState::TaskNotCompleted;
        CxShared::ProfileDailyTaskData emote = task;
        emote.taskType = CxShared::DailyTaskType::UseEmote;
        // WinBattle is stored at index 0 and UseEmote at index 1, both not completed.
        auto& panel = Profile().dailyTaskPanelData.emplace();
        panel.dailyTasks = std::vector<CxShared::ProfileDailyTaskData>{task, emote};
        panel.dailyTaskStreak = 0;
    }
    // The body runs before the members are destroyed, so the sink's raw pointer to commands_ is
    // withdrawn while commands_ still exists.
    ~PanelTest() override {
        SetBattleViewLinks(nullptr);
        Command::SetReportSink(nullptr);
        NetCtrl::RemoveAllListeners();
        Utility::Cache::KCache::Rebuild();
    }

    // Dereferences the cached pointer without a check, so a profile must be cached first.
    static CxShared::PlayerProfile& Profile() { return *Utility::Cache::KCache::OurProfile().Value(); }
    static Utility::Cache::CacheBattle& CachedBattle() { return *Utility::Cache::KCache::Battle().Value(); }

    // The step list by keys, with the player at `position` (the last step ends the tutorial).
    static void SetTutorial(const std::vector<std::string>& keys, int position) {
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        steps->steps.emplace();
        for (const std::string& key : keys) {
            CxShared::TutorialStep s;
            s.stepKey = key;
            s.stepType = CxShared::StepType::Dialog;
            steps->steps->push_back(s);
        }
        Utility::Cache::KCache::TutorialSteps().SetValue(steps);
        Profile().currentTutorialStep = position;
    }

    // A route's answer as the connection hands it to the listeners.
    template <class T>
    static void Deliver(CxShared::ServerRoutes route, const T& body) {
        const std::vector<std::uint8_t> frame =
            CxShared::BuildResponseFrame(route, CxShared::ResStatusCode::Successfull,
                                         CxShared::Serialization::Serializer::ToJson(body), 0);
        // The packet is built from the frame without its first four bytes. The frame stays a named
        // local so that the span has live storage behind it.
        CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
        NetCtrl::CallCustomEvent(route, packet.GetResultedPacketRes());
    }

    // Declaration order matters here: engine_ refers into runner_, presentation_ takes engine_,
    // and state_ and scope_ each take the member before them. Destruction runs the other way
    // round.
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
    Engine::Presentation presentation_{engine_, std::make_unique<Engine::OffscreenRenderer>(640, 360)};
    std::shared_ptr<RecordedLinks> links_;
    RecordedCommands commands_;
    SOTutorialEventHandler* tutorial_ = nullptr;
    GameParam param_;
    BattleState state_{param_};
    BattleScope scope_{state_};
};

}  // namespace Korvane::CxClient::Testing
