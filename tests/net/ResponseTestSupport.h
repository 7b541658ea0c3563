/*
 * Frame and TimeFrame build the bytes of a server response and parse them back, which gives tests
 * the PacketRes that a handler takes. ResponseTest prepares the static state those handlers work
 * on: it rebuilds KCache, resets ClientBattle and hands its doubles to NetResHandler. Because that
 * state outlives a single test, the destructor puts it back, so no test depends on the one before
 * it. Afterwards a test reads the doubles, the collected log lines or a snapshot of the cache.
 */
#pragma once
// A headless client for the response handlers and the login page: the client data cache starts
// from the shipped defaults of assets/, the connection, the root object, the board and the screens
// are recording doubles, and every log line (the client log's and the engine's) is kept.

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "client/app/cache/KCache.h"
#include "client/net/handlers/ClientBattle.h"
#include "client/net/handlers/NetResHandler.h"
#include "engine/Engine.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketContent.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"
#include "tests/net/ResponseDoubles.h"

namespace Korvane::CxClient::Testing {

using CxShared::ServerRoutes;
using CxShared::Serialization::Serializer;

// The environment variable wins over the path compiled in. A variable that is set but empty still
// counts as set and makes the paths relative to the working directory.
inline std::filesystem::path SourcePath() {
    const char* dir = std::getenv("CX_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(CX_SOURCE_DIR);
}

// A file that cannot be opened gives an empty string rather than an error, so a wrong path first
// shows up where the text is parsed. Binary mode keeps line ends as stored.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record of the shipped default content, assets/CacheDefaultValues/<name>.json.
template <class T>
T Shipped(const std::string& name) {
    return Serializer::FromJson<T>(ReadFile(SourcePath() / "assets/CacheDefaultValues" / (name + ".json")));
}

// The frame the server would send, parsed as the dispatch parses it.
inline CxShared::PacketRes Frame(ServerRoutes route, std::string_view body, std::int32_t id = 0,
                                 CxShared::ResStatusCode status = CxShared::ResStatusCode::Successfull) {
    // The packet is given a view that starts after the first four bytes of the frame, so the
    // vector has to stay alive while the packet reads it.
    const std::vector<std::uint8_t> frame = CxShared::BuildResponseFrame(route, status, body, id);
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    return packet.GetResultedPacketRes();
}
// Takes the same way through Packet as Frame, but the payload is a double instead of a text body.
inline CxShared::PacketRes TimeFrame(double time) {
    const std::vector<std::uint8_t> frame =
        CxShared::BuildTimeFrame(CxShared::ResStatusCode::Successfull, time, 0);
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    return packet.GetResultedPacketRes();
}

class ResponseTest : public ::testing::Test {
protected:
    // The members, and with them the engine, exist before this body runs. The log subscriptions
    // come last, so lines written while the cache is being filled are not in lines_ and do not
    // disturb the counts.
    ResponseTest() {
        Utility::Cache::KCache::Rebuild();
        Utility::Cache::KCache::OurProfile();  // builds every entry from the shipped defaults
        ClientBattle::Reset();
        ResponseServices services;
        services.connection = connection_;
        services.host = host_;
        services.board = board_;
        services.battleScreens = battleScreens_;
        services.menuScreens = menuScreens_;
        services.factoryScreens = factoryScreens_;
        NetResHandler::SetServices(services);
        // The id is kept because this log is static and outlives the fixture, while the callback
        // holds this.
        clientLog_ =
            Utility::Log::OnLogReceived.Subscribe([this](const std::string& line, const std::string&,
                                                         Utility::LogLevel) { lines_.push_back(line); });
        engine_.Log().MessageReceived.Subscribe([this](std::string_view message, std::string_view,
                                                       Engine::LogType) { lines_.emplace_back(message); });
    }
    // The callback goes first, so nothing logged by the later steps reaches it. Empty services and
    // a rebuilt cache keep this test's doubles and values out of the next one.
    ~ResponseTest() override {
        Utility::Log::OnLogReceived.Unsubscribe(clientLog_);
        ClientBattle::Reset();
        NetResHandler::SetServices({});
        Utility::Cache::KCache::Rebuild();
    }

    // Compares the whole line, prefix included; for a fragment use AnyLogContains.
    bool Logged(std::string_view line) const {
        for (const std::string& l : lines_)
            if (l == line)
                return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the part twice adds one.
    int CountContaining(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines_)
            if (l.find(part) != std::string::npos)
                ++n;
        return n;
    }
    bool AnyLogContains(std::string_view part) const { return CountContaining(part) > 0; }
    std::string AllLines() const {
        std::string all;
        for (const std::string& l : lines_)
            all += l + "\n";
        return all;
    }
    // The compact JSON of every stored cache entry and the network state: what "nothing changed"
    // compares.
    std::string CacheSnapshot() {
        using Utility::Cache::KCache;
        // The entries are read as stored text from the preferences, so a change made just in
        // memory does not show; the network state is taken from memory. An entry missing from this
        // list is not compared.
        std::string s;
        for (const char* name : {"OurProfile", "EnemyProfile", "GameParam", "TutorialSteps", "ShopConfig",
                                 "OffersConfig", "LeaderboardData"})
            s += engine_.Prefs().GetString(std::string("[CachedValue]") + name) + "\n";
        const auto& state = KCache::NetworkState().Value();
        s += state ? Serializer::ToJson(*state) : "null";
        return s;
    }

    // Must stay ahead of engine_, which is initialised from it in declaration order.
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
    std::shared_ptr<FakeConnection> connection_ = std::make_shared<FakeConnection>();
    std::shared_ptr<FakeHost> host_ = std::make_shared<FakeHost>();
    std::shared_ptr<FakeBoard> board_ = std::make_shared<FakeBoard>();
    std::shared_ptr<FakeBattleScreens> battleScreens_ = std::make_shared<FakeBattleScreens>();
    std::shared_ptr<FakeMenuScreens> menuScreens_ = std::make_shared<FakeMenuScreens>();
    std::shared_ptr<FakeFactoryScreens> factoryScreens_ = std::make_shared<FakeFactoryScreens>();
    // Client and engine lines share this list in order of arrival, so the counts cover both.
    std::vector<std::string> lines_;
    Engine::SubscriptionId clientLog_{};
};

}  // namespace Korvane::CxClient::Testing
