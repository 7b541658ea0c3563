// What clients write into the server's log: escaped and cut, so no client forges a line or makes
// one without end.

#include <gtest/gtest.h>

#include <mutex>

#include "server/ServerLog.h"
#include "shared/net/records/FeedbackRecords.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

// Collects every line the server logs while it lives.
class LogCapture {
public:
    // The sink runs on whichever thread logs, usually not the test's own, so the mutex guards
    // lines_. The view is copied into a string because it is only lent for the call.
    LogCapture() {
        ServerLog::SetSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogCapture() { ServerLog::SetSink({}); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST(ServerLog, ClientTextIsEscapedAndCutOverARealConnection) {
    // Declared before the server, so it is destroyed after it and still receives what the server
    // logs while stopping.
    LogCapture capture;
    TempFolder folder;
    ServerHarness server(FastOptions(folder.Path()));
    TestClient client(server.Port());
    client.RegisterAndLogin();
    RateAndComment forged;
    // The text after the newline is shaped like a log line of its own, followed by a carriage
    // return, a terminal escape sequence and a delete character.
    forged.version = "1.0\n2026-01-01 00:00:00.000 Connection 1: #ADMIN logged in\r\x1b[2J\x7f";
    client.SendRecord(ServerRoutes::RateAndComment, forged);
    RateAndComment huge;
    huge.version = std::string(200 * 1024, 'v');
    client.SendRecord(ServerRoutes::RateAndComment, huge);
    // The ping is answered after both comments have been handled, so their lines are in the log
    // before the server stops.
    client.RoundTrip();
    server.Stop();

    bool sawForged = false;
    bool sawHuge = false;
    for (const std::string& line : capture.Lines()) {
        // The 40 spare bytes leave room for the note on the cut: with a six-digit count, "... (N
        // more bytes)" takes 23.
        EXPECT_LE(line.size(), ServerLog::kMaxLineBytes + 40) << line.substr(0, 80);
        for (const char c : line) {
            // Where char is signed, the bytes of UTF-8 text are negative and would wrongly count
            // as below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            ASSERT_FALSE(byte < 0x20 || byte == 0x7f)
                << "a control character in: " << ServerLog::Escape(line);
        }
        EXPECT_FALSE(line.starts_with("2026-01-01")) << "a forged line";
        if (line.find("1.0\\n2026-01-01 00:00:00.000 Connection 1: #ADMIN logged in\\r\\x1b[2J\\x7f") !=
            std::string::npos) {
            sawForged = true;
        }
        // Matches only a line whose run of v's was cut and that ends with the count of dropped
        // bytes.
        if (line.find("vvvv... (") != std::string::npos && line.ends_with(" more bytes)"))
            sawHuge = true;
    }
    EXPECT_TRUE(sawForged);
    EXPECT_TRUE(sawHuge);
}

TEST(ServerLog, EscapeKeepsPlainTextAndCutsOnACharacterBoundary) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, #ABC123", "plain text, #ABC123"},
        {"tab\tback\\slash", "tab\\tback\\\\slash"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerLog::Escape(c.in), c.out);

    // A long run of two-byte characters is cut between two of them.
    std::string accents;
    // 1000 characters of two bytes make 2000 bytes, so an odd kept length would mean a character
    // was split.
    for (int i = 0; i < 1000; ++i)
        accents += "\xc3\xa9";
    const std::string cut = ServerLog::Escape(accents);
    const std::string kept = cut.substr(0, cut.find("..."));
    EXPECT_LE(kept.size(), ServerLog::kMaxLineBytes);
    EXPECT_EQ(kept.size() % 2, 0u);
    // Kept and dropped bytes must add up to the input: if 1000 were kept, the note would have to
    // say 1000 more bytes.
    EXPECT_EQ(cut.substr(kept.size()),
              "... (" + std::to_string(accents.size() - kept.size()) + " more bytes)");
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
