#pragma once
// The menu scene of the reward screens, with the profile, leaderboard and tournament requests
// recorded instead of sent.

#include <memory>
#include <string>
#include <vector>

#include "client/menu/PanelRequests.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {

struct RecordedPanelRequests : IPanelRequests {
    int leaderboards = 0, tournamentLeaderboards = 0;
    std::vector<std::string> otherProfiles;  // the hids asked for
    std::vector<std::string> renames;
    void SendGetLeaderboard() override { ++leaderboards; }
    void SendGetActiveTournamentLeaderboard() override { ++tournamentLeaderboards; }
    void SendGetOtherPlayerProfile(const CxShared::GetOtherPlayerProfileRequest& r) override {
        otherProfiles.push_back(r.hid.value_or("<none>"));
    }
    void SendRename(const CxShared::RenameUsername& r) override {
        renames.push_back(r.username.value_or("<none>"));
    }
};

class PanelSceneTest : public MenuSceneTest {
protected:
    PanelSceneTest() { SetPanelRequests(panelRequests_); }
    ~PanelSceneTest() override { SetPanelRequests(nullptr); }

    // How often a command ran, from the command runner's log.
    int CommandsRun(const std::string& name) const {
        int n = 0;
        const std::string prefix = "[KLOG Log][SOCommand] COMMAND: " + name + " --> ";
        for (const std::string& line : clientLog_)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::shared_ptr<RecordedPanelRequests> panelRequests_ = std::make_shared<RecordedPanelRequests>();
};

}  // namespace Korvane::CxClient::MenuTesting
