// Records kept across a restart of the server, written whole or not at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/RecordWriter.h"
#include "shared/commands/CommandResult.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

TEST(Persistence, AccountsAndTheirChangesSurviveARestart) {
    TempFolder folder;
    Identity identity;
    std::string hid;
    {
        // The inner scope closes the client and then stops the server, so the files are read only
        // after the first run has ended.
        ServerHarness server(FastOptions(folder.Path()));
        TestClient client(server.Port());
        identity = client.RegisterAndLogin("Keeper");
        hid = *client.Profile().hid;
        CommandResult report;
        report.Name = "UpdateBio";
        report.ClientStatus = CommandStatusCode::Succeeded;
        // The content is itself JSON, so the text carries its own quotes: "kept" with quotes is
        // sent, and the bio reads kept.
        report.JsonContent = "\"kept\"";
        client.SendRecord(ServerRoutes::ExecuteCommand, report);
        // Waiting for the answer makes sure the server has accepted the change before the scope
        // ends and stops it.
        EXPECT_EQ(client.ExpectRecord<CommandResult>(ServerRoutes::ExecuteCommand).ServerStatus,
                  CommandStatusCode::Succeeded);
    }
    // Every account is one whole file named after its user id; no temporary file is left.
    const std::filesystem::path accounts = folder.Path() / "accounts";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(accounts))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{identity.userId + ".json"}));
    {
        std::ifstream file(accounts / (identity.userId + ".json"));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(identity.sessionId), std::string::npos)
            << "the session id is stored only as a digest";
    }
    // A damaged file and a stray file beside it do not stop the server.
    {
        // The first file breaks off inside a string; the second is complete JSON but has no user
        // id. Both streams are temporaries that close at the end of their statement, so the
        // contents are on disk before the next server starts.
        std::ofstream(accounts / "0123456789abcdef0123456789abcdef.json") << "{\"userId\": \"0123";
        std::ofstream(accounts / "notes.json") << "{}";
    }

    ServerHarness restarted(FastOptions(folder.Path()));
    TestClient client(restarted.Port());
    client.ReadWelcome();
    // The identity handed out by the first server must still log in, although the file keeps only
    // a digest of its session id.
    const auto login = client.Login(identity).GetContent<LoginResponse>();
    ASSERT_EQ(login.status, ResponseCode::Successfull);
    EXPECT_EQ(login.playerProfile->bio, "kept");
    EXPECT_EQ(login.playerProfile->username, "Keeper");
    EXPECT_EQ(login.playerProfile->hid, hid);
    restarted.OnServer([&](GameServer& game) {
        // Neither planted file may turn into an account, so only Keeper's is counted.
        EXPECT_EQ(game.Accounts().All().size(), 1u);
        EXPECT_TRUE(game.Accounts().FindByHid(hid));
    });
}

TEST(Persistence, ARegistrationThatCannotBeSavedHandsOutNoIdentity) {
    TempFolder folder;
    ServerHarness server(FastOptions(folder.Path()));
    TestClient client(server.Port());
    client.ReadWelcome();
    // The folder is gone and a file stands in its place: no account file can be written.
    std::filesystem::remove_all(folder.Path() / "accounts");
    // With a plain file under that name, creating the folder again fails too, so the save cannot
    // recover by itself.
    std::ofstream(folder.Path() / "accounts") << "in the way";
    RegisterRequest request;
    request.username = "Nobody";
    request.deviceId = "device-1";
    client.SendRecord(ServerRoutes::Register, request);
    client.RoundTrip();  // no register answer came before the ping's
    // The account must not linger in memory either, or the server would hold one that a restart
    // loses.
    server.OnServer([](GameServer& game) { EXPECT_TRUE(game.Accounts().All().empty()); });
}

TEST(Persistence, ADiskThatHoldsBackDelaysNoReplyAndChangesAreWrittenOnceEach) {
    TempFolder folder;
    Identity identity;
    std::uint64_t writesBefore = 0;
    std::uint64_t writesAfter = 0;
    {
        ServerHarness server(FastOptions(folder.Path()));
        TestClient flooder(server.Port());
        identity = flooder.RegisterAndLogin("First");
        TestClient bystander(server.Port());
        const Identity other = bystander.RegisterAndLogin("Other", "device-2");
        std::shared_ptr<void> hold;
        server.OnServer([&](GameServer& game) {
            // Hold keeps the writer from writing for as long as the returned pointer lives. The
            // count is read right after it, as the base for the difference taken once the writer
            // is let go.
            hold = game.Accounts().Writer().Hold();
            writesBefore = game.Accounts().Writer().Written();
        });
        // While no file can be written, renames, commands, logins and pings are all answered.
        for (int i = 0; i < 60; ++i) {
            RenameUsername rename;
            rename.username = "Name" + std::to_string(i);
            flooder.SendRecord(ServerRoutes::RenameUsername, rename);
        }
        flooder.RoundTrip();
        EXPECT_EQ(bystander.Login(other, false, 0, "device-2").GetContent<LoginResponse>().status,
                  ResponseCode::Successfull);
        bystander.RoundTrip();
        // The record in memory is already at the last rename, i = 59, while its file still waits.
        EXPECT_EQ(flooder.Profile().username, "Name59");
        // The hold is let go before Flush, so the waiting changes can reach the disk before the
        // count is read again.
        hold.reset();
        server.OnServer([&](GameServer& game) {
            game.Accounts().Flush();
            writesAfter = game.Accounts().Writer().Written();
        });
    }
    // Sixty renames and a login came to at most one write per account.
    EXPECT_LE(writesAfter - writesBefore, 2u);
    ServerHarness restarted(FastOptions(folder.Path()));
    TestClient client(restarted.Port());
    client.ReadWelcome();
    // The single write must carry the latest name, not the one that was current when the first
    // change was queued.
    EXPECT_EQ(client.Login(identity).GetContent<LoginResponse>().playerProfile->username, "Name59");
}

TEST(Persistence, ACleanStopKeepsEveryAcknowledgedChangeWhateverTheSaveDelay) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    // An hour is far longer than the test runs, so a save by delay cannot come in time and only
    // the stop can write the change.
    options.saveDelay = std::chrono::hours(1);
    Identity identity;
    {
        ServerHarness server(options);
        TestClient client(server.Port());
        identity = client.RegisterAndLogin("Keeper");
        CommandResult report;
        report.Name = "UpdateBio";
        report.ClientStatus = CommandStatusCode::Succeeded;
        report.JsonContent = "\"acknowledged\"";
        client.SendRecord(ServerRoutes::ExecuteCommand, report);
        ASSERT_EQ(client.ExpectRecord<CommandResult>(ServerRoutes::ExecuteCommand).ServerStatus,
                  CommandStatusCode::Succeeded);
    }
    ServerHarness restarted(options);
    TestClient client(restarted.Port());
    client.ReadWelcome();
    EXPECT_EQ(client.Login(identity).GetContent<LoginResponse>().playerProfile->bio, "acknowledged");
}

TEST(Persistence, ChangesOfManyPlayersWaitingTogetherAllReachTheDiskAndLeaveNoTemporary) {
    TempFolder folder;
    constexpr int kPlayers = 12;  // under the connections one address may hold
    std::vector<Identity> identities;
    {
        ServerHarness server(FastOptions(folder.Path()));
        // The clients are declared after the server, so they are closed before it stops.
        std::vector<std::unique_ptr<TestClient>> clients;
        for (int i = 0; i < kPlayers; ++i) {
            clients.push_back(std::make_unique<TestClient>(server.Port()));
            identities.push_back(clients.back()->RegisterAndLogin("Player" + std::to_string(i),
                                                                  "device-" + std::to_string(i)));
        }
        // Held back, every player's change waits in one batch.
        std::shared_ptr<void> hold;
        server.OnServer([&](GameServer& game) { hold = game.Accounts().Writer().Hold(); });
        for (int i = 0; i < kPlayers; ++i) {
            RenameUsername rename;
            rename.username = "Renamed" + std::to_string(i);
            clients[static_cast<std::size_t>(i)]->SendRecord(ServerRoutes::RenameUsername, rename);
            // The ping's answer shows that the server has taken this player's rename, so all
            // twelve are waiting before the hold is released.
            clients[static_cast<std::size_t>(i)]->RoundTrip();
        }
        hold.reset();
        server.OnServer([&](GameServer& game) { game.Accounts().Flush(); });
    }
    // The search is recursive because the account files lie in a subfolder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    ServerHarness restarted(FastOptions(folder.Path()));
    for (int i = 0; i < kPlayers; ++i) {
        // Each client lives for one turn of the loop, so the connections do not pile up.
        TestClient client(restarted.Port());
        client.ReadWelcome();
        const auto profile =
            client.Login(identities[static_cast<std::size_t>(i)], false, 0, "device-" + std::to_string(i))
                .GetContent<LoginResponse>()
                .playerProfile;
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->username, "Renamed" + std::to_string(i));
    }
}

TEST(Persistence, AFileThatCannotBeWrittenFailsAloneInItsBatch) {
    TempFolder folder;
    // Declared outside the writer's scope because the callbacks write into it by reference,
    // possibly as late as the writer's end. Each touches only its own slot, and the vector is
    // never resized.
    std::vector<std::pair<bool, std::string>> outcomes(12);
    {
        RecordWriter writer;
        // Declared after the writer, the hold is destroyed first, which lets the writer flush as
        // it ends. Until then all twelve files wait together.
        const auto hold = writer.Hold();
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            // The sixth goes to a folder that does not exist.
            const std::filesystem::path path = i == 5
                                                   ? folder.Path() / "missing" / "record.json"
                                                   : folder.Path() / ("record" + std::to_string(i) + ".json");
            writer.Submit(path, "{\"at\":" + std::to_string(i) + "}",
                          [&outcomes, i](bool written, const std::string& error) {
                              outcomes[i] = {written, error};
                          });
        }
    }  // released and flushed by the writer's end
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (i == 5) {
            EXPECT_FALSE(outcomes[i].first);
            // A slot starts as false with an empty text, so false alone could also mean that the
            // callback never ran. The error naming the path proves that the failure was reported.
            EXPECT_NE(outcomes[i].second.find("missing"), std::string::npos) << outcomes[i].second;
            continue;
        }
        EXPECT_TRUE(outcomes[i].first) << outcomes[i].second;
        std::ifstream file(folder.Path() / ("record" + std::to_string(i) + ".json"));
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "{\"at\":" + std::to_string(i) + "}");
    }
    // Twelve submitted less the one that failed leaves 11. A leftover temporary or a newly made
    // "missing" folder would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 11);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
