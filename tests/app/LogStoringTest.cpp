/*
 * Checks how lines from the client's log and the engine's log are gathered in a summary and a full
 * buffer and stored as packed chunks, appended to Cx_S and Cx_F. A store comes about once a minute
 * and on focus loss; it empties both buffers and, if the player's sendLog is set, hands the chunks
 * to the upload sink. The cached profile, the sink and the LogStoring instance are static state,
 * so a test changes the profile before Create, which writes the player id into the files. The last
 * tests cover ProfileLocalSave, which writes an encoded copy of the profile on focus loss.
 */
#include "client/app/logstore/LogStoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/logstore/ProfileLocalSave.h"
#include "engine/platform/DeviceInfo.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Serializer.h"
#include "shared/text/Encryption.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::CxClient::LoginScene {
namespace {

using CxShared::Encryption;
using Utility::Log;
using Utility::Cache::KCache;

class RecordingLogSink final : public IClientLogSink {
public:
    // Keeps a copy, so a test can still look at the log after the store that made it has finished.
    void SendClientLog(const CxShared::Log& log) override { sent.push_back(log); }
    std::vector<CxShared::Log> sent;
};

// Bases are constructed in the order they are listed, so keeping the folder in the first one gives
// AppTest a path that already exists; as a member of StoredLogTest it would be built too late. For
// the same reason it is destroyed only after the engine that writes into it.
struct DataFolderHolder {
    Testing::TempFolder folder;
};

// An application with a data folder of its own and a cached player "P1".
class StoredLogTest : private DataFolderHolder, public Testing::AppTest {
protected:
    // Static because it runs while the arguments of the AppTest base are evaluated, before the
    // fixture itself exists.
    static Engine::EngineOptions WithData(const std::filesystem::path& data) {
        auto options = Engine::HeadlessRunner::DefaultOptions();
        options.dataFolder = data;
        return options;
    }
    StoredLogTest() : AppTest(WithData(folder.Path() / "data")) {
        KCache::OurProfile().Value()->hid = "P1";
        KCache::OurProfile().Value()->sendLog = false;
        LogStoring::SetUploadSink(&sink_);
    }
    // The sink is a member of the fixture and is registered by address, so it has to be withdrawn
    // before the members and then the engine in the base class are torn down.
    ~StoredLogTest() override { LogStoring::SetUploadSink(nullptr); }

    LogStoring& Create(const char* name = "Logs") {
        return engine_.CreateObject(name)->AddComponent<LogStoring>();
    }
    std::filesystem::path Data() const { return folder.Path() / "data"; }
    // A data folder given to the engine keeps the stored logs in its own state/ subfolder.
    std::filesystem::path State() const { return Data() / "state"; }
    // The file's lines: the first text, then one packed chunk per store, unpacked.
    std::vector<std::string> FileLines(const char* name) {
        std::vector<std::string> lines;
        std::istringstream in(Testing::ReadText(State() / name));
        std::string line;
        // Only the first line is plain text. Each store writes a line break and then its chunk, so
        // after two stores the result is the id and two decoded chunks; without a cached id the
        // first line is empty and the chunks still begin at the second.
        for (bool first = true; std::getline(in, line); first = false)
            lines.push_back(first ? line : Encryption::Decode(line));
        return lines;
    }

    RecordingLogSink sink_;
};

TEST_F(StoredLogTest, LinesOfBothLogsReachTheBuffersInTheirFormatsAndWarningsNever) {
    LogStoring& logs = Create();
    // The braces come out as they went in: the second argument is the section, not a value to
    // format into the text.
    Log::Print("SEND: {}", "NetCtrl");
    Log::Warn("slow", "NetCtrl");
    engine_.Log().Warning("engine warning");
    Log::Error("boom", "Net");
    engine_.Log().Error("engine error");
    // The entries stand in the order of their arrival, from whichever log. "boom" is headed [Log]
    // because client errors enter the engine's log at its plain level; the word Error survives
    // only in the tag.
    EXPECT_EQ(logs.SummaryLogs(),
              "[Log] [KLOG Log][NetCtrl] SEND: {}\n[Log] [KLOG Error][Net] boom\n[Error] engine error\n");
    // The full form gives an entry its type, its text, a third field and a blank line. For a
    // client line raised on the event that field is the section, here NetCtrl; for the lines that
    // came through the engine's log it is empty, which leaves three line breaks after "boom".
    EXPECT_EQ(logs.FullLogs(),
              "[Log]\n[KLOG Log][NetCtrl] SEND: {}\nNetCtrl\n\n[Log]\n[KLOG Error][Net] "
              "boom\n\n\n[Error]\nengine error\n\n\n");
}

TEST_F(StoredLogTest, CreationResetsTheFilesToThePlayerIdAndEachPeriodAppendsOneChunk) {
    std::filesystem::create_directories(State());
    // Leftovers of an earlier run, in two lines, so that a reset that merely appended or replaced
    // one line would show.
    Testing::WriteText(State() / "Cx_F", "old\nstuff");
    Create();
    EXPECT_EQ(Testing::ReadText(State() / "Cx_F"), "P1");
    EXPECT_EQ(Testing::ReadText(State() / "Cx_S"), "P1");
    EXPECT_FALSE(std::filesystem::exists(Data() / "Cx_S")) << "the logs are kept out of the data folder";
    Log::Print("one", "S");
    runner_.RunFor(59.0);
    // At 59 s the period is not over. The file holds the bare id without a line break, as the
    // break is written in front of each chunk.
    EXPECT_EQ(Testing::ReadText(State() / "Cx_S"), "P1");
    runner_.RunFor(1.5);
    EXPECT_EQ(FileLines("Cx_S"), (std::vector<std::string>{"P1", "[Log] [KLOG Log][S] one\n"}));
    EXPECT_EQ(FileLines("Cx_F"), (std::vector<std::string>{"P1", "[Log]\n[KLOG Log][S] one\nS\n\n"}));
    // Two stores with nothing in between: two chunks of the empty text. Focus loss stores too.
    engine_.SetApplicationFocus(false);
    runner_.RunFor(60.5);
    // The lines are the id, the first period's chunk, the empty chunk of the focus loss and the
    // empty chunk of the period after it. "one" is not repeated because the first store emptied
    // the buffers.
    EXPECT_EQ(FileLines("Cx_S"), (std::vector<std::string>{"P1", "[Log] [KLOG Log][S] one\n", "", ""}));
    EXPECT_TRUE(sink_.sent.empty());  // sendLog is off
}

// A long session's stored log stays bounded: past the cap the file becomes the previous generation
// (one kept) and a new one starts with the player id.
TEST_F(StoredLogTest, AFullFileIsRotatedAndTheStoredLogsStayBounded) {
    Create();
    // Text that does not pack smaller: a period's chunk is about 60 KiB.
    std::uint32_t seed = 12345;
    // A generator with a fixed seed, so each run gets the same text. It takes the top 8 bits,
    // since the low bits of such a generator repeat quickly, and maps them to the 90 characters
    // from '!' to 'z', which include no space or line break.
    auto noise = [&seed] {
        std::string text(4096, ' ');
        for (char& c : text) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>('!' + (seed >> 24) % 90);
        }
        return text;
    };
    std::size_t largest = 0;
    // 16 texts of 4096 characters make 64 KiB of input per period; 40 chunks of about 60 KiB come
    // to some 2.4 MB, enough to force a rotation.
    for (int period = 0; period < 40; ++period) {
        for (int i = 0; i < 16; ++i)
            Log::Print(noise() + std::to_string(period * 16 + i), "S");
        engine_.SetApplicationFocus(false);
        // Focus is given back so that the next pass can lose it again.
        engine_.SetApplicationFocus(true);
        // Measured after every store because a rotation shrinks the file: the size at the end
        // alone would hide an earlier overshoot.
        largest = std::max(largest, std::filesystem::file_size(State() / "Cx_F"));
    }
    EXPECT_LE(largest, LogStoring::kMaxStoredLogBytes);
    ASSERT_TRUE(std::filesystem::exists(State() / "Cx_F.1"));
    EXPECT_LE(std::filesystem::file_size(State() / "Cx_F.1"), LogStoring::kMaxStoredLogBytes);
    EXPECT_FALSE(std::filesystem::exists(State() / "Cx_F.2"));
    const std::vector<std::string> lines = FileLines("Cx_F");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "P1");
    // The last text printed ends in 39 * 16 + 15 = 639, and in the full form its section S follows
    // on the next line.
    EXPECT_NE(lines.back().find(std::to_string(39 * 16 + 15) + "\nS\n"), std::string::npos)
        << "the newest period";
}

TEST_F(StoredLogTest, FocusLossRestartsThePeriod) {
    Create();
    runner_.RunFor(30.0);
    engine_.SetApplicationFocus(false);
    // Two lines are the id and one chunk, stored at 30 s.
    EXPECT_EQ(FileLines("Cx_S").size(), 2u);
    runner_.RunFor(45.0);  // 75 s after the start, 45 s after the last store
    EXPECT_EQ(FileLines("Cx_S").size(), 2u);
    // Now 91 s after the start and 61 s after the last store, so the restarted period has run out.
    // Had it not been restarted, a store at 60 s would already have shown in the check before.
    runner_.RunFor(16.0);
    EXPECT_EQ(FileLines("Cx_S").size(), 3u);
}

TEST_F(StoredLogTest, TheUploadCarriesTheChunksTheSessionCountAndTheRecord) {
    KCache::OurProfile().Value()->sendLog = true;
    engine_.Prefs().SetString(Engine::DeviceInfo::kSessionCountKey, "17");
    LogStoring& logs = Create();
    Log::Print("hello", "S");
    engine_.SetApplicationFocus(false);
    ASSERT_EQ(sink_.sent.size(), 1u);
    const CxShared::Log& sent = sink_.sent[0];
    // The upload carries the chunks in their packed form, so they are decoded here just like the
    // lines of the files.
    EXPECT_EQ(Encryption::Decode(sent.summaryLog.value()), "[Log] [KLOG Log][S] hello\n");
    EXPECT_EQ(Encryption::Decode(sent.fullLog.value()), "[Log]\n[KLOG Log][S] hello\nS\n\n");
    EXPECT_EQ(sent.sessionNumber, 17);
    ASSERT_TRUE(sent.profile);
    EXPECT_EQ(sent.profile->hid, "P1");
    // A store leaves the buffers empty, so the next upload starts with new lines only.
    EXPECT_TRUE(logs.SummaryLogs().empty());
}

TEST_F(StoredLogTest, TheUploadedRecordHasItsLinkedAccountsCredentialsMasked) {
    KCache::OurProfile().Value()->sendLog = true;
    engine_.Prefs().SetString(Engine::DeviceInfo::kSessionCountKey, "3");
    CxShared::LinkedAccount linked;
    linked.type = CxShared::LinkedAccountType::Google;
    linked.email = "captain@example.org";
    linked.token = "tok-secret";
    linked.authCode = "code-secret";
    linked.idToken = "id-secret";
    CxShared::LinkedAccount bare;  // no credentials: nothing to mask, nothing added
    KCache::OurProfile().Value()->linkedAccounts = std::vector<CxShared::LinkedAccount>{linked, bare};
    Create();
    engine_.SetApplicationFocus(false);
    ASSERT_EQ(sink_.sent.size(), 1u);
    // The whole serialized log is searched, not just the account fields, so a credential that got
    // in by another path would be found too.
    const std::string body = CxShared::Serialization::Serializer::ToJson(sink_.sent[0]);
    for (const char* secret : {"tok-secret", "code-secret", "id-secret"})
        EXPECT_EQ(body.find(secret), std::string::npos) << secret;
    // The account stays in the list with its e-mail; only credentials that are present become
    // "***", and a missing token stays missing.
    const auto& accounts = sink_.sent[0].profile->linkedAccounts.value();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].token, "***");
    EXPECT_EQ(accounts[0].authCode, "***");
    EXPECT_EQ(accounts[0].idToken, "***");
    EXPECT_EQ(accounts[0].email, "captain@example.org");
    EXPECT_FALSE(accounts[1].token);
    EXPECT_EQ(KCache::OurProfile().Value()->linkedAccounts->at(0).token, "tok-secret")
        << "the cached record keeps them";
}

TEST_F(StoredLogTest, ABadSessionCountFailsTheUploadButTheChunksAreKept) {
    KCache::OurProfile().Value()->sendLog = true;
    // No text at all, digits followed by a letter, and a sign without digits: the whole text must
    // be a number, so "12x" is not taken as 12.
    for (const char* count : {"", "12x", "-"}) {
        SCOPED_TRACE(count);
        engine_.Prefs().SetString(Engine::DeviceInfo::kSessionCountKey, count);
        LogStoring& logs = Create();
        Log::Print("kept", "S");
        // Cleared after Create, so the single line expected below can only come from the store.
        engineLog_.clear();
        engine_.SetApplicationFocus(false);
        EXPECT_TRUE(sink_.sent.empty());
        ASSERT_EQ(engineLog_.size(), 1u);
        EXPECT_NE(engineLog_[0].find("session count"), std::string::npos);
        EXPECT_EQ(FileLines("Cx_S").back(), "[Log] [KLOG Log][S] kept\n");
        EXPECT_TRUE(logs.SummaryLogs().empty());
        // The instance has to go before the next pass, or the next Create would make a second
        // copy, which removes itself.
        engine_.DestroyImmediate(&logs.GetGameObject());
        engine_.SetApplicationFocus(true);
    }
}

TEST_F(StoredLogTest, WithoutACachedRecordChunksAreAppendedAndNothingIsSent) {
    // Dropped before Create, which then has no id to write; the first store opens the file with
    // the line break that precedes a chunk.
    KCache::OurProfile().SetValue(nullptr);
    Create();
    engine_.SetApplicationFocus(false);
    EXPECT_EQ(Testing::ReadText(State() / "Cx_S").substr(0, 1), "\n");  // no first line
    EXPECT_TRUE(sink_.sent.empty());
}

TEST_F(StoredLogTest, ASecondCopyNeitherResetsTheFilesNorListens) {
    LogStoring& first = Create("First");
    Log::Print("a", "S");
    engine_.SetApplicationFocus(false);
    engine_.SetApplicationFocus(true);
    const std::string before = Testing::ReadText(State() / "Cx_S");
    engine_.CreateObject("Copy")->AddComponent<LogStoring>();
    // Compared before the next frame, while the copy still exists: it must leave the files alone
    // from the moment it is added.
    EXPECT_EQ(Testing::ReadText(State() / "Cx_S"), before);
    runner_.Step();  // the copy goes at the end of the frame
    EXPECT_EQ(LogStoring::_(), &first);
    Log::Print("b", "S");
    EXPECT_EQ(first.SummaryLogs(), "[Log] [KLOG Log][S] b\n");
    engine_.SetApplicationFocus(false);
    EXPECT_EQ(FileLines("Cx_S").size(), 3u);  // one store, by the first only
}

TEST_F(StoredLogTest, ADestroyedInstanceStopsListening) {
    LogStoring& logs = Create();
    engine_.DestroyImmediate(&logs.GetGameObject());
    // The event is static and outlives the component, so a subscription left behind would call
    // into a destroyed object.
    EXPECT_EQ(Log::OnLogReceived.ListenerCount(), 0u);
    Log::Print("after", "S");  // must not reach the destroyed component
    EXPECT_EQ(LogStoring::_(), nullptr);
}

TEST_F(StoredLogTest, AFileThatCannotBeWrittenIsReportedAndNothingIsSent) {
    KCache::OurProfile().Value()->sendLog = true;
    engine_.Prefs().SetString(Engine::DeviceInfo::kSessionCountKey, "3");
    LogStoring& logs = Create();
    // Swapped only after Create, because creation writes the file itself. Opening a folder for
    // writing fails, which stands in for any write error.
    std::filesystem::remove(State() / "Cx_F");
    std::filesystem::create_directories(State() / "Cx_F");  // a folder where the file should be
    Log::Print("x", "S");
    engineLog_.clear();
    engine_.SetApplicationFocus(false);
    EXPECT_TRUE(sink_.sent.empty());
    ASSERT_FALSE(engineLog_.empty());
    EXPECT_NE(engineLog_[0].find("Cx_F"), std::string::npos);
    // The buffers are emptied even though the write failed, so lines do not pile up while the file
    // stays unwritable.
    EXPECT_TRUE(logs.SummaryLogs().empty());
}

TEST_F(StoredLogTest, TheLocalProfileCopyIsWrittenOnFocusLossUnderTheId) {
    auto& save = engine_.CreateObject("Save")->AddComponent<ProfileLocalSave>();
    CxShared::LinkedAccount account;
    account.token = "tok-secret";
    KCache::OurProfile().Value()->linkedAccounts = std::vector<CxShared::LinkedAccount>{account};
    engine_.SetApplicationFocus(false);
    // The copy lies in the data folder itself, not in state/ with the logs, under Cx_ and the
    // player id.
    const std::string copy = Encryption::Decode(Testing::ReadText(Data() / "Cx_P1"));
    const auto back = CxShared::Serialization::Serializer::FromJson<CxShared::PlayerProfile>(copy);
    EXPECT_EQ(back.hid, "P1");
    EXPECT_EQ(copy.find("tok-secret"), std::string::npos);
    EXPECT_EQ(&save, ProfileLocalSave::_());
}

TEST_F(StoredLogTest, AnIdThatIsNotAPlainNameNeverBecomesAPath) {
    engine_.CreateObject("Save")->AddComponent<ProfileLocalSave>();
    for (const char* hid : {"../escape", "a/b", "", "x\\y", "a b"}) {
        SCOPED_TRACE(hid);
        // An empty result means that the id was refused and there is no file to write.
        EXPECT_EQ(ProfileLocalSave::FileFor(hid), "");
        KCache::OurProfile().Value()->hid = hid;
        engineLog_.clear();
        engine_.SetApplicationFocus(false);
        engine_.SetApplicationFocus(true);
        // No id yet (quit before the first login) is no fault: nothing is written, nothing logged.
        EXPECT_EQ(engineLog_.size(), *hid ? 1u : 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(Data().parent_path() / "escape"));
    // Cx_a is the folder that "a/b" would need if it were used as a path.
    EXPECT_FALSE(std::filesystem::exists(Data() / "Cx_a"));
    // Letters of both cases, digits, '-' and '_' are accepted. The result begins with a slash, to
    // be put after the folder's path.
    EXPECT_EQ(ProfileLocalSave::FileFor("Ab-9_z"), "/Cx_Ab-9_z");
}

}  // namespace
}  // namespace Korvane::CxClient::LoginScene
