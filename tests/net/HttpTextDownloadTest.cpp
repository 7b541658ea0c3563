/*
 * Runs HttpTextDownload against real loopback sockets and checks what it reports for whole,
 * oversized, late and missing answers. Each test starts a server, or makes sure there is none,
 * creates a download with a time limit and a byte limit, and polls it through Finish until a
 * result is there. LocalHttpServer plays the well-formed answers and the silent server, while
 * TricklingServer writes raw bytes to keep a header unfinished. Error texts are compared word for
 * word, so rewording one in the downloader breaks these tests.
 */
#include "client/net/config/HttpTextDownload.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/net/LocalHttpServer.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace std::chrono_literals;

// Polls like the main thread does, once per "frame", for at most 20 s.
const HttpTextResult& Finish(HttpTextDownload& download) {
    // 2000 polls with 10 ms between them make up the 20 s.
    for (int frame = 0; frame < 2000 && !download.Poll(); ++frame)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(download.Poll()) << "the download never finished";
    // The reference points into the download, so the caller has to keep the download alive while
    // it reads the result.
    return download.Result();
}

TEST(HttpTextDownloadTest, SucceedsOnlyWithAWholeBodyOfA200AnswerWithinTheLimits) {
    LocalHttpServer server;
    server.Serve("/GeneralConfig.json", R"({"SoftUpdateVersion":"1.2"})");
    server.Serve("/Missing.json", "not here", 404, "text/plain");
    server.Serve("/Error.json", "{}", 500);
    server.Serve("/Large.json", std::string(2000, 'x'));
    server.ServeChunked("/Chunked.json", 100000);
    server.Serve("/Exact.json", std::string(1000, 'y'));
    // The paths are registered first, because from here on the server's thread looks them up.
    server.Start();

    const HttpTextLimits limits{5000ms, 1000};
    struct Case {
        const char* path;
        bool succeeded;
        int status;
        const char* error;
    };
    // Both oversized answers keep their status 200 although they fail, so a caller has to go by
    // Succeeded and not by Status.
    const Case cases[] = {
        {"/GeneralConfig.json", true, 200, ""},
        {"/Exact.json", true, 200, ""},  // a body of exactly the limit is whole
        {"/Missing.json", false, 404, "HTTP status 404"},
        {"/Error.json", false, 500, "HTTP status 500"},
        {"/Large.json", false, 200, "the answer is larger than 1000 bytes"},    // refused by its length
        {"/Chunked.json", false, 200, "the answer is larger than 1000 bytes"},  // no length: cut off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpTextDownload download("127.0.0.1", server.Port(), c.path, limits);
        const HttpTextResult& r = Finish(download);
        EXPECT_EQ(r.Succeeded, c.succeeded);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Error, c.error);
        if (!c.succeeded) {
            EXPECT_TRUE(r.Body.empty()) << "a failed answer hands on no body";
        }
    }
    HttpTextDownload ok("127.0.0.1", server.Port(), "/GeneralConfig.json", limits);
    EXPECT_EQ(Finish(ok).Body, R"({"SoftUpdateVersion":"1.2"})");
}

TEST(HttpTextDownloadTest, AServerThatNeverAnswersTimesOut) {
    LocalHttpServer server;
    server.Hang("/GeneralConfig.json");
    server.Start();
    // Declared after the server and so destroyed before it, which means the download is gone when
    // the server's destructor releases the hung request.
    HttpTextDownload download("127.0.0.1", server.Port(), "/GeneralConfig.json", {300ms, 1000});
    const HttpTextResult& r = Finish(download);
    EXPECT_FALSE(r.Succeeded);
    EXPECT_EQ(r.Error, "no complete answer within 300 ms");
}

// A raw socket that accepts one connection and sends the start of an answer one byte every
// 50 ms: each read succeeds well inside the read time-out, so only the overall time-out ends it.
class TricklingServer {
public:
    TricklingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname below reads back which one it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is listening and the port is known, since the thread uses
        // fd_ at once.
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0)
                return;
            const std::string head = "HTTP/1.1 200 OK\r\nX-Padding: ";
            // The 28 bytes of head are followed by padding without a line end, so the header never
            // completes. 400 bytes at 50 ms each last about 20 s, far beyond the limit the test
            // sets.
            for (std::size_t i = 0; !stop_ && i < 400; ++i) {
                const char c = i < head.size() ? head[i] : 'a';
                // With MSG_NOSIGNAL a client that has hung up makes send fail and ends the loop; a
                // plain send could raise SIGPIPE and end the test process.
                if (::send(client, &c, 1, MSG_NOSIGNAL) != 1)
                    break;
                std::this_thread::sleep_for(50ms);
            }
            ::close(client);
        });
    }
    // The flag ends a running send loop within about one pause, and the shutdown wakes a thread
    // still waiting in accept, so the join cannot hang on either. The descriptor is closed only
    // after the join, when the thread no longer uses it.
    ~TricklingServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(HttpTextDownloadTest, AServerThatTricklesItsHeadersIsCutOffAtTheTimeOut) {
    TricklingServer server;
    // In 400 ms about eight bytes arrive, which is not even the whole status line.
    HttpTextDownload download("127.0.0.1", server.Port(), "/GeneralConfig.json", {400ms, 1000});
    const HttpTextResult& r = Finish(download);
    EXPECT_FALSE(r.Succeeded);
    EXPECT_EQ(r.Error, "no complete answer within 400 ms");
}

TEST(HttpTextDownloadTest, NoServerIsAConnectionError) {
    // A port that was free a moment ago and is closed again.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound but never listening, and closed before the download starts, so connections to the port
    // are refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    HttpTextDownload download("127.0.0.1", port, "/GeneralConfig.json", {2000ms, 1000});
    const HttpTextResult& r = Finish(download);
    EXPECT_FALSE(r.Succeeded);
    // No answer arrived, so there is no status to report.
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Error, "the request failed: Connection");
}

TEST(HttpTextDownloadTest, DestroyingARunningDownloadStopsIt) {
    LocalHttpServer server;
    server.Hang("/GeneralConfig.json");
    server.Start();
    auto download = std::make_unique<HttpTextDownload>("127.0.0.1", server.Port(), "/GeneralConfig.json",
                                                       HttpTextLimits{60000ms, 1000});
    // Gives the download time to connect and reach the handler that hangs.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(download->Poll());
    download.reset();  // cuts the connection instead of waiting for the minute or for the server
    // The handler counts its answer only after it is released by Stop or after 20 s, so 0 shows
    // that the reset waited for neither.
    EXPECT_EQ(server.Answered(), 0) << "the download was destroyed before the server answered";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
