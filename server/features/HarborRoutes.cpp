// The harbor's voyages as the server plays them: the mission poll and the report's event log.

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/features/Voyage.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxServer {

using namespace CxShared;

// Brings the voyages up to the current time and returns whether the record needs saving. An
// exception is logged and reported as no change, so the routes that call this still answer from
// the record as it stands.
bool GameServer::AdvanceVoyages(Account& account) {
    if (!account.profile)
        return false;
    try {
        return Voyage::AdvanceAll(*account.profile, content_.param, TimeModule::GetTimestamp());
    } catch (const std::exception& error) {
        ServerLog::Info("#{}: voyages not advanced: {}", account.profile->hid.value_or(""), error.what());
        return false;
    }
}

void GameServer::OnHarborMissions(Connection& connection, const PacketReq&) {
    Account& account = AccountOf(connection);
    if (AdvanceVoyages(account))
        accounts_.Save(account);
    const PlayerProfile& profile = *account.profile;
    HarborUpdateMissionStatesResponse response;
    // Created even when there are no missions, so the client receives an empty list and not an
    // absent one.
    response.harborShipMissions.emplace();
    if (profile.factoryStatus && profile.factoryStatus->harborMissions) {
        const auto& missions = *profile.factoryStatus->harborMissions;
        response.harborShipMissions->assign(missions.begin(), missions.end());
    }
    ReplyRecord(connection, ServerRoutes::HarborUpdateMissionStates, response);
}

// Rebuilds the voyage's log from its first event on each request and sends only the part the
// client lacks. Nothing about what was sent is stored here; the request's index alone decides.
void GameServer::OnHarborEvent(Connection& connection, const PacketReq& frame) {
    // The request names the last event the client holds (0: none); every later event that has
    // happened is sent, one answer each, the last one of a voyage with the whole mission.
    const auto request = frame.GetContent<HarborEventRequest>();
    Account& account = AccountOf(connection);
    if (AdvanceVoyages(account))
        accounts_.Save(account);
    const PlayerProfile& profile = *account.profile;
    if (!profile.factoryStatus || !profile.factoryStatus->harborMissions)
        return;
    for (const HarborShipMission& mission : *profile.factoryStatus->harborMissions) {
        // The first mission of the requested ship type settles the request; every path after this
        // check leaves the method.
        if (mission.shipType != request.shipType)
            continue;
        // A mission in any other state has no log to report, so the request gets no answer.
        if (mission.missionState != MissionState::Traveling &&
            mission.missionState != MissionState::Successful && mission.missionState != MissionState::Failed)
            return;
        std::vector<Voyage::Event> log;
        try {
            // The log covers the planned voyage, including events still to come, which is why the
            // loop below stops at lastIndex.
            log = Voyage::Plan(mission, content_.param);
        } catch (const std::exception& error) {
            ServerLog::Info("Connection {}: no voyage log: {}", connection.ClientId(), error.what());
            return;
        }
        std::vector<RewardItem> collected;
        for (const Voyage::Event& event : log) {
            // Stopping here relies on the log being in ascending order of index.
            if (event.index > mission.lastIndex)
                break;
            HarborEventResponse answer;
            answer.status = ResponseCode::Successfull;
            answer.t = event.type;
            answer.tm = event.time;
            answer.i = event.index;
            answer.h = event.healthAfter;
            RewardItem value;
            value.amount = event.amount;
            // A find replaces the whole value, amount included; other events send just their
            // amount.
            if (event.IsFind()) {
                value = Voyage::FindOf(event);
                collected.push_back(value);
            }
            answer.r = value;
            // The list grows with each find, so an answer carries everything collected up to its
            // own event.
            answer.c = collected;
            if (event.type == IslandEventType::MissionEnd || event.type == IslandEventType::MissionFailed) {
                answer.m = mission;
            }
            // Events the client already holds are still walked, because their finds belong in the
            // later lists. With a request index of 2 and a lastIndex of 4, events 1 to 4 are
            // built, 3 and 4 are sent, and the answer for 3 includes the finds of 1 and 2.
            if (event.index > request.index)
                ReplyRecord(connection, ServerRoutes::HarborEvent, answer);
        }
        return;
    }
}

}  // namespace Korvane::CxServer
