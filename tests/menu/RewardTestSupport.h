/*
 * Test fixture for the reward screens, with sending replaced by a recorder and answers made by
 * hand. The constructor connects requests, templates, screen references and handler services. A
 * test then opens or taps something, reads the recorded requests, builds an answer with one of the
 * static helpers and passes it to Deliver, which runs the handler and then the listeners. The
 * request sink, handler services and listener table are global state, so the destructor resets
 * them for the next test.
 */
#pragma once
// A menu scene for the reward screens: the UI test engine with the screen stack, the screen
// references of the reward screens, the handlers' menu screens, recorded requests, and the
// server's answers delivered as the connection delivers them (route handler, then listeners).

#include <memory>
#include <string>
#include <vector>

#include "client/menu/rewards/RewardMenuScreens.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/menu/rewards/RewardTemplates.h"
#include "client/net/NetCtrl.h"
#include "client/net/handlers/NetResHandler.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "tests/net/ResponseTestSupport.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::MenuTesting {

using CxShared::ServerRoutes;
using CxShared::Serialization::Serializer;

// Sending here means appending a copy to a list or raising a counter, so order and duplicates stay
// visible. No answer follows by itself: a test that needs one calls Deliver.
struct RecordedRequests : IRewardRequests {
    std::vector<CxShared::UnconsumedReward> consumed;
    std::vector<CxShared::GiveRewardsRequest> chests;
    int profiles = 0;
    void SendConsumeReward(const CxShared::UnconsumedReward& r) override { consumed.push_back(r); }
    void SendOpenChest(const CxShared::GiveRewardsRequest& r) override { chests.push_back(r); }
    void SendGetProfile() override { ++profiles; }
};

class MenuSceneTest : public UI::Testing::UITest {
protected:
    MenuSceneTest() {
        // Listeners sit in a static table, so any left by an earlier test would also react to this
        // scene's frames.
        NetCtrl::RemoveAllListeners();
        SetRewardRequests(requests_);
        Utility::Cache::KCache::Rebuild();
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        RewardTemplates::Register(engine_);
        presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "RewardTitles/Battle": "Battle rewards"}})");
        // The templates have to be registered by now, because LoadTemplate looks them up by name.
        auto refs = engine_.CreateObject("UIComponentReferences");
        references_ = &refs->AddComponent<UIComponentReferences>();
        references_->unconsumedRewards = UIComponent::LoadTemplate(engine_, RewardTemplates::kUnconsumedView);
        references_->consumedReward = UIComponent::LoadTemplate(engine_, RewardTemplates::kConsumedView);
        // The handlers receive the same RewardMenuScreens object the fixture holds, so what a
        // handler does to it can be read through screens_.
        ResponseServices services;
        services.menuScreens = screens_;
        NetResHandler::SetServices(services);
        runner_.Step();
    }
    // Takes out the global hooks before the members they refer to are destroyed.
    ~MenuSceneTest() override {
        NetResHandler::SetServices({});
        SetRewardRequests(nullptr);
        NetCtrl::RemoveAllListeners();
    }

    // The frame as the server sends it: its route's handler, then the screens' listeners.
    void Deliver(ServerRoutes route, const std::string& body) {
        const CxShared::PacketRes frame = Testing::Frame(route, body);
        switch (route) {
            case ServerRoutes::UnconsumedRewards:
                NetResHandler::UnconsumedRewardReceived(frame);
                break;
            case ServerRoutes::ConsumeReward:
                NetResHandler::ConsumeRewardReceived(frame);
                break;
            case ServerRoutes::OpenChest:
                NetResHandler::OpenChest(frame);
                break;
            // Other routes skip the handler step and reach just the listeners.
            default:
                break;
        }
        // Runs last so that a listener finds whatever the handler has already changed.
        NetCtrl::CallCustomEvent(route, frame);
    }

    static CxShared::UnconsumedReward Reward(const std::string& package, CxShared::RewardType type,
                                             const std::string& value,
                                             CxShared::RewardReason reason = CxShared::RewardReason::Battle) {
        CxShared::UnconsumedReward r;
        r.Reason = reason;
        r.PackageType = package;
        r.Prize = CxShared::Prize{type, value};
        return r;
    }
    static std::string Unconsumed(const std::vector<CxShared::UnconsumedReward>& rewards) {
        CxShared::UnconsumedRewards body;
        body.rewards = rewards;
        return Serializer::ToJson(body);
    }
    // The profile in the answer is the shipped "OurProfile" whatever the status, so a failing
    // status can be tested with an otherwise complete body.
    static std::string Consumed(const std::vector<CxShared::UnconsumedReward>& rewards,
                                CxShared::ResponseCode status = CxShared::ResponseCode::Successfull) {
        CxShared::GiveRewardsResponse body;
        body.status = status;
        body.rewards = rewards;
        body.profile = Testing::Shipped<CxShared::PlayerProfile>("OurProfile");
        return Serializer::ToJson(body);
    }
    static std::string ChestOpened(CxShared::ChestType type,
                                   CxShared::ResponseCode status = CxShared::ResponseCode::Successfull) {
        CxShared::GiveRewardsResponseOLD body;
        body.status = status;
        // Sets the list to present but empty, which differs from leaving the field unset.
        body.rewards = std::vector<CxShared::RewardItem>{};
        body.profile = Testing::Shipped<CxShared::PlayerProfile>("OurProfile");
        body.chestType = type;
        return Serializer::ToJson(body);
    }

    // Shared with the code under test, while the fixture keeps its own reference for the checks.
    // Members are initialized before the constructor body runs, so both objects exist when they
    // are handed over.
    std::shared_ptr<RecordedRequests> requests_ = std::make_shared<RecordedRequests>();
    std::shared_ptr<RewardMenuScreens> screens_ = std::make_shared<RewardMenuScreens>();
    UIComponentReferences* references_ = nullptr;
};

}  // namespace Korvane::CxClient::MenuTesting
