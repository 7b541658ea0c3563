// A hostile server's frames handed to the client's real response handlers, as the route table
// calls them on the main thread: the machinery the response_* fuzz targets share, each target
// feeding one family of routes so that its inputs reach those handlers fast. The bodies are
// well-formed records whose values, lists and member types the input bends, so the handlers' checks
// are met past the JSON reader. Between frames the battle driver and the engine's frame run, so
// accepted orders and ticks reach the simulation.
//
// Invariants: no exception leaves a handler or the frame; a frame whose body a handler refuses
// ("The body of ...") changes no entry of the client data cache.
//
// Input (FuzzedDataProvider): up to the family's number of frames, each a route of the family, a
// body kind (a bent template, raw bytes, or for the battle family a tick time) and the bends.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "battle/NetCtrlBattle.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/net/handlers/ClientBattle.h"
#include "client/net/handlers/NetResHandler.h"
#include "client/net/handlers/NetResHandlerRoutes.h"
#include "engine/Engine.h"
#include "shared/commands/CommandResult.h"
#include "shared/model/GameConfig.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/serialization/Serializer.h"
#include "tests/net/ResponseDoubles.h"
#include "tests/shared/rules/RulesFixture.h"

namespace {

namespace Cx = Korvane::CxShared;
using Cx::ServerRoutes;
using Cx::Serialization::Serializer;
using Korvane::CxClient::BattleEvent;
using Korvane::CxClient::ClientBattle;
using Korvane::CxClient::NetCtrlBattle;
using Korvane::CxClient::NetResHandler;
using Korvane::CxClient::NetResHandlerRoutes;
using Korvane::Utility::Cache::KCache;
using Json = nlohmann::json;

// The families of routes, one per target. The login reply carries the whole configuration tree and
// a profile, by far the largest read: mixed with the rest, it took most of every input's time.
enum class Family {
    Login,    // login, registration and the connection's own routes
    Profile,  // profiles of either side and the leaderboard
    Battle,   // battle start, orders, ticks and the battle's end
    Rewards,  // command verdicts, chests, rewards, chat, harbor and market answers
};

// One route the client handles, with a well-formed body to bend.
struct RouteTemplate {
    Family family;
    ServerRoutes route;
    void (NetResHandlerRoutes::*handler)(const Cx::PacketRes&);
    Json body;
};

// A template body written once, with where each of its values lies in the text: a bend replaces
// one value's bytes, so a bent body costs a copy of the text, not a walk and a write of the tree
// (which took a third of the time on the larger bodies, the login reply's configuration above all).
struct WrittenBody {
    struct Span {
        std::size_t begin, end;
        const Json* value;
    };
    std::string text;
    std::vector<Span> spans;  // every value, depth first (the body itself first)
};

std::string Written(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The body written compactly, as dump() writes it, noting each value's span.
void WriteBody(const Json& value, WrittenBody& out) {
    const std::size_t at = out.spans.size();
    out.spans.push_back({out.text.size(), 0, &value});
    if (value.is_object()) {
        out.text += '{';
        bool first = true;
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!first)
                out.text += ',';
            first = false;
            out.text += Written(Json(item.key()));
            out.text += ':';
            WriteBody(item.value(), out);
        }
        out.text += '}';
    } else if (value.is_array()) {
        out.text += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                out.text += ',';
            WriteBody(value[i], out);
        }
        out.text += ']';
    } else {
        out.text += Written(value);
    }
    out.spans[at].end = out.text.size();
}

template <class T>
Json AsJson(const T& record) {
    return Json::parse(Serializer::ToJson(record));
}

std::vector<RouteTemplate> MakeTemplates(Family family) {
    using R = NetResHandlerRoutes;
    const Cx::PlayerProfile ours = Cx::Testing::MakeProfile();
    Cx::PlayerProfile theirs = ours;
    theirs.hid = "them";

    Cx::LoginResponse login;
    login.status = Cx::ResponseCode::Successfull;
    login.playerProfile = ours;
    Cx::GameConfig config;
    config.gameParam = Cx::Testing::MakeGameParam();
    config.StoreConfig = Cx::Testing::MakeStoreConfig();
    config.TutorialSteps = Cx::Testing::MakeTutorialSteps();
    login.gameConfig = config;

    Cx::StartBattleResponse start;
    start.yourProfile = ours;
    start.theirProfile = theirs;
    start.mode = Cx::GameMode::PVP;

    BattleEvent order;
    order.eid = 1;
    order.t = BattleEvent::EventType::OrderAction;
    order.o = Cx::Owner::theirs;
    order.gid = 1;
    order.tm = 500;
    order.v = 3;
    order.tid = 0;

    Cx::CommandResult verdict;
    verdict.Name = "UpdateDeck";
    Cx::CommandResultBatch batch;
    batch.ResultBatch = std::vector<Cx::CommandResult>{verdict, verdict};

    Cx::GetProfileResponse profile;
    profile.playerProfile = ours;

    Cx::GiveRewardsResponseOLD chest;
    chest.rewards = std::vector<Cx::RewardItem>(2);
    Cx::UnconsumedRewards unconsumed;
    unconsumed.rewards = std::vector<Cx::UnconsumedReward>(2);
    Cx::GiveRewardsResponse consumed;
    consumed.rewards = std::vector<Cx::UnconsumedReward>(1);
    Cx::HarborUpdateMissionStatesResponse missions;
    missions.harborShipMissions =
        std::vector<std::optional<Cx::HarborShipMission>>{Cx::HarborShipMission{}, std::nullopt};

    std::vector<RouteTemplate> all = {
        {Family::Login, ServerRoutes::Login, &R::LoginResponseReceived, AsJson(login)},
        {Family::Battle, ServerRoutes::StartBattle, &R::StartBattleResponse, AsJson(start)},
        {Family::Battle, ServerRoutes::EventPacket, &R::EventReceived, AsJson(order)},
        {Family::Rewards, ServerRoutes::ExecuteCommand, &R::ExecuteCommandResponse, AsJson(verdict)},
        {Family::Rewards, ServerRoutes::ExecuteCommandBatch, &R::ExecuteCommandBatchResponse, AsJson(batch)},
        {Family::Profile, ServerRoutes::GetProfile, &R::ProfileReceived, AsJson(profile)},
        {Family::Profile, ServerRoutes::GetOtherPlayersProfile, &R::GetOthersPlayerProfile, AsJson(profile)},
        {Family::Profile, ServerRoutes::GetLeaderBoard, &R::LeaderboardResponse,
         AsJson(Cx::GetLeaderboardResponse{})},
        {Family::Login, ServerRoutes::Register, &R::RegisterResponseReceived, AsJson(Cx::RegisterResponse{})},
        {Family::Battle, ServerRoutes::BattleEnd, &R::BattleEndResponse, AsJson(Cx::BattleEndResponse{})},
        {Family::Battle, ServerRoutes::ValidateBattleResult, &R::BattleValidationRequest,
         AsJson(Cx::BattleValidationRequest{})},
        {Family::Battle, ServerRoutes::DontStartBattle, &R::DontStartBattleResponse,
         AsJson(Cx::DontStartBattleResponse{})},
        {Family::Rewards, ServerRoutes::OpenChest, &R::OpenChest, AsJson(chest)},
        {Family::Rewards, ServerRoutes::UnconsumedRewards, &R::UnconsumedRewardReceived, AsJson(unconsumed)},
        {Family::Rewards, ServerRoutes::ConsumeReward, &R::ConsumeRewardReceived, AsJson(consumed)},
        {Family::Rewards, ServerRoutes::UpdateChat, &R::UpdateChatReceived, AsJson(Cx::UpdateChatResponse{})},
        {Family::Rewards, ServerRoutes::HarborEvent, &R::HarborEventReceived,
         AsJson(Cx::HarborEventResponse{})},
        {Family::Rewards, ServerRoutes::HarborUpdateMissionStates, &R::HarborUpdateMissionsReceived,
         AsJson(missions)},
        {Family::Rewards, ServerRoutes::BourseConfig, &R::BourseConfigReceived,
         AsJson(Cx::BourseConfigResponse{})},
        {Family::Login, ServerRoutes::ServerCustomMessage, &R::ServerCustomMessage, Json("message")},
        {Family::Login, ServerRoutes::ReplaceId, &R::ReplaceId, AsJson(Cx::RegisterResponse{})},
        {Family::Login, ServerRoutes::Welcome, &R::WelcomeReceived, Json(nullptr)},
        {Family::Login, ServerRoutes::Ping, &R::PingResponseReceived, Json("p")},
        {Family::Login, ServerRoutes::Restart, &R::RestartClient, Json(nullptr)},
        {Family::Login, ServerRoutes::UserNotFound, &R::UserNotFound, Json(nullptr)},
    };
    std::erase_if(all, [family](const RouteTemplate& t) { return t.family != family; });
    return all;
}

// A hostile value of some kind: extremes of every number width the records use, other types, long
// or odd text, empty and repeated containers.
Json HostileValue(FuzzedDataProvider& in, const Json& old) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0:
            return std::numeric_limits<std::int32_t>::max();
        case 1:
            return std::numeric_limits<std::int32_t>::min();
        case 2:
            return std::numeric_limits<std::int64_t>::max();
        case 3:
            return -1;
        case 4:
            return 0;
        case 5:
            return in.ConsumeIntegral<std::int32_t>();
        case 6:
            return 1e300 * (in.ConsumeBool() ? 1 : -1);
        case 7:
            return in.ConsumeFloatingPoint<double>();
        case 8:
            return std::string(in.ConsumeIntegralInRange<std::size_t>(0, 4096), 'x');
        case 9:
            return in.ConsumeRandomLengthString(64);
        case 10:
            return nullptr;
        case 11:
            return Json::array();
        case 12:
            return Json::object();
        case 13:
            return in.ConsumeBool();
        case 14: {
            if (!old.is_array() || old.empty())
                return old;
            Json longer = old;
            const std::size_t copies = in.ConsumeIntegralInRange<std::size_t>(1, 64);
            for (std::size_t i = 0; i < copies; ++i)
                longer.push_back(old.front());
            return longer;
        }
        default:
            return "\xff\xfe\x00 \u202e";
    }
}

// The template with a few of its values replaced (a value inside one already replaced is left
// alone); a number with finite doubles only, as JSON has no NaN (a dump would write null for them).
std::string Bend(FuzzedDataProvider& in, const WrittenBody& body) {
    struct Replacement {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Replacement> replacements;
    const int bends = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < bends; ++i) {
        const WrittenBody::Span& span =
            body.spans[in.ConsumeIntegralInRange<std::size_t>(0, body.spans.size() - 1)];
        Json value = HostileValue(in, *span.value);
        if (value.is_number_float() && !std::isfinite(value.get<double>()))
            value = 0;
        bool overlaps = false;
        for (const Replacement& r : replacements)
            overlaps = overlaps || (span.begin < r.end && r.begin < span.end);
        if (!overlaps)
            replacements.push_back({span.begin, span.end, Written(value)});
    }
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    std::string text;
    std::size_t at = 0;
    for (const Replacement& r : replacements) {
        text.append(body.text, at, r.begin - at);
        text += r.text;
        at = r.end;
    }
    text.append(body.text, at);
    return text;
}

Cx::PacketRes ParsedFrame(const std::vector<std::uint8_t>& frame) {
    Cx::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    return Cx::PacketRes(packet);
}

// The headless client the frames go to, made once: the engine on a virtual clock, the client data
// cache from the shipped defaults, and recording doubles for the connection, the root object, the
// board and the screens.
struct Client {
    Korvane::Engine::HeadlessRunner runner;
    std::shared_ptr<Korvane::CxClient::Testing::FakeConnection> connection =
        std::make_shared<Korvane::CxClient::Testing::FakeConnection>();
    std::shared_ptr<Korvane::CxClient::Testing::FakeHost> host =
        std::make_shared<Korvane::CxClient::Testing::FakeHost>();
    std::shared_ptr<Korvane::CxClient::Testing::FakeBoard> board =
        std::make_shared<Korvane::CxClient::Testing::FakeBoard>();
    std::shared_ptr<Korvane::CxClient::Testing::FakeBattleScreens> battleScreens =
        std::make_shared<Korvane::CxClient::Testing::FakeBattleScreens>();
    std::shared_ptr<Korvane::CxClient::Testing::FakeMenuScreens> menuScreens =
        std::make_shared<Korvane::CxClient::Testing::FakeMenuScreens>();
    std::shared_ptr<Korvane::CxClient::Testing::FakeFactoryScreens> factoryScreens =
        std::make_shared<Korvane::CxClient::Testing::FakeFactoryScreens>();
    NetResHandlerRoutes routes;
    std::vector<RouteTemplate> templates;
    std::vector<WrittenBody> bodies;  // templates[i]'s body, written
    bool refused = false;             // a handler logged that it refused the current frame's body
    int cacheChanges = 0;

    explicit Client(Family family) {
        KCache::Rebuild();
        KCache::OurProfile();
        Korvane::CxClient::ResponseServices services;
        services.connection = connection;
        services.host = host;
        services.board = board;
        services.battleScreens = battleScreens;
        services.menuScreens = menuScreens;
        services.factoryScreens = factoryScreens;
        NetResHandler::SetServices(services);
        Korvane::Utility::Log::OnLogReceived.Subscribe(
            [this](const std::string& line, const std::string&, Korvane::Utility::LogLevel) {
                if (line.find("The body of ") != std::string::npos)
                    refused = true;
            });
        for (auto* entry : {&KCache::OurProfile(), &KCache::EnemyProfile()})
            entry->OnChanged.Subscribe([this] { ++cacheChanges; });
        KCache::GameParam().OnChanged.Subscribe([this] { ++cacheChanges; });
        KCache::TutorialSteps().OnChanged.Subscribe([this] { ++cacheChanges; });
        KCache::ShopConfig().OnChanged.Subscribe([this] { ++cacheChanges; });
        KCache::OffersConfig().OnChanged.Subscribe([this] { ++cacheChanges; });
        KCache::LeaderboardData().OnChanged.Subscribe([this] { ++cacheChanges; });
        templates = MakeTemplates(family);
        for (const RouteTemplate& t : templates) {
            WriteBody(t.body, bodies.emplace_back());
            if (bodies.back().text != Written(t.body))
                std::abort();  // the spans would not be the dump's
        }
    }
};

Client& TheClient(Family family) {
    static Client* client = new Client(family);  // lives for the process: the engine outlives every input
    return *client;
}

[[noreturn]] void Fail(const char* what, ServerRoutes route, const std::string& body) {
    std::fprintf(stderr, "%s on route %d\n%s\n", what, static_cast<int>(route), body.c_str());
    std::abort();
}

// One input: up to `maxFrames` frames of the family through the handlers.
int RunFrames(const std::uint8_t* data, std::size_t size, Family family, int maxFrames) {
    Client& client = TheClient(family);
    FuzzedDataProvider in(data, size);
    ClientBattle::Reset();
    client.board->exists = in.ConsumeBool();
    const int frames = in.ConsumeIntegralInRange(1, maxFrames);
    for (int f = 0; f < frames && in.remaining_bytes() > 0; ++f) {
        const std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, client.templates.size() - 1);
        const RouteTemplate& entry = client.templates[pick];
        std::vector<std::uint8_t> frame;
        std::string body;
        bool isTick = false;
        const auto status = in.ConsumeBool()
                                ? Cx::ResStatusCode::Successfull
                                : static_cast<Cx::ResStatusCode>(in.ConsumeIntegral<std::int8_t>());
        switch (in.ConsumeIntegralInRange(0, 7)) {
            case 0:
                body = in.ConsumeRandomLengthString(512);
                break;
            case 1: {
                if (family != Family::Battle) {  // ticks only matter while a battle runs
                    body = Bend(in, client.bodies[pick]);
                    break;
                }
                const double tick = in.ConsumeBool() ? in.ConsumeFloatingPoint<double>()
                                                     : 120.0 * in.ConsumeIntegralInRange(0, 2000);
                frame = Cx::BuildTimeFrame(status, tick, 0);
                body = "tick";
                isTick = true;
                break;
            }
            default:
                body = Bend(in, client.bodies[pick]);
        }
        if (frame.empty())
            frame = Cx::BuildResponseFrame(entry.route, status, body, 0);

        client.refused = false;
        client.cacheChanges = 0;
        try {
            const Cx::PacketRes res = ParsedFrame(frame);
            if (isTick) {
                client.routes.TimeReceived(res);
            } else {
                (client.routes.*entry.handler)(res);
            }
            // The battle scene drives the tick driver while a battle exists, as it does here.
            for (int step = in.ConsumeIntegralInRange(0, 3); step > 0; --step) {
                if (ClientBattle::Current() != nullptr)
                    NetCtrlBattle::Update();
                client.runner.Step();
            }
        } catch (const Cx::PacketError&) {
            // The frame builders wrote a frame the dispatch cannot parse: not the handlers' concern.
        } catch (const std::exception& error) {
            Fail(error.what(), entry.route, body);
        }
        if (client.refused && client.cacheChanges != 0)
            Fail("a refused body changed the cache", entry.route, body);
    }
    ClientBattle::Reset();
    client.connection->sent.clear();
    client.menuScreens->calls.clear();
    client.factoryScreens->lines.clear();
    client.battleScreens->lines.clear();
    return 0;
}

}  // namespace
