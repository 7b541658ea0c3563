/*
 * Downloads pictures from servers on the local machine into an engine with its own scratch data
 * folder, and checks the returned sprite, the files in the image cache, the number of requests and
 * the log. The base address comes from the installed cache, which SetUp points at the server.
 * Download then steps the engine until the fetch, which runs on another thread, has finished.
 * Since a cached file takes the place of a request, the request count tells where a picture came
 * from.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/app/Logging.h"
#include "client/app/utility/HttpFetch.h"
#include "client/app/utility/ImageCodec.h"
#include "client/app/utility/Utilities.h"
#include "tests/app/HelperTestSupport.h"
#include "tests/app/LocalImageServer.h"

namespace Korvane::Utility {
namespace {

using namespace Engine;

// An image server on a local port and an engine whose data folder is a scratch folder.
class ImageDownloadTest : public ::testing::Test {
protected:
    // The process id and the test name give each running test a folder of its own. folder_ is
    // declared before runner_ because Options reads it while the runner is being built.
    ImageDownloadTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("cx-images-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          runner_(Options()) {}

    EngineOptions Options() {
        // Runs before the engine exists, so files left by an earlier run under the same name
        // cannot pass for cached pictures.
        std::filesystem::remove_all(folder_);
        EngineOptions o = HeadlessRunner::DefaultOptions();
        o.dataFolder = folder_ / "data";
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(server_.Running());
        cache_.param.cdnBaseUrl = server_.BaseUrl();
        logged_ = runner_.Engine().Log().MessageReceived.Subscribe(
            [this](std::string_view m, std::string_view, LogType) { lines_.emplace_back(m); });
        // Log-level lines of the client log reach only its own event.
        clientLogged_ = Log::OnLogReceived.Subscribe(
            [this](const std::string& m, const std::string&, LogLevel) { lines_.push_back(m); });
    }
    void TearDown() override {
        runner_.Engine().Log().MessageReceived.Unsubscribe(logged_);
        // This event does not belong to the fixture's engine and stays after the fixture is gone,
        // while the handler refers to this object.
        Log::OnLogReceived.Unsubscribe(clientLogged_);
        std::filesystem::remove_all(folder_);
    }

    // Runs the download to its end (the fetch runs on a worker thread in real time).
    Utilities::DownloadResult Download(const std::string& url) {
        Future<Utilities::DownloadResult> done =
            runner_.Engine().Spawn(Utilities::DownloadImage(runner_.Engine(), url));
        // A real-time limit, since the worker thread does not follow the engine's virtual clock. A
        // download that hangs fails the check below instead of blocking the test run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done.IsDone() && std::chrono::steady_clock::now() < until) {
            runner_.Step();
            // Gives the worker real time to make progress between engine steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        runner_.Step();  // the log event of this frame's lines
        EXPECT_TRUE(done.HasSucceeded()) << done.ErrorMessage();
        // A download that fails still completes its future, with false as the second member. A
        // future that did not succeed is a test failure, and its result is not read.
        return done.HasSucceeded() ? done.Result() : Utilities::DownloadResult{nullptr, false};
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    // A data folder given to the engine keeps its image cache in its own cache/ subfolder.
    std::filesystem::path Cached(const std::string& relative) const {
        return folder_ / "data" / "cache" / relative;
    }

    std::filesystem::path folder_;
    HeadlessRunner runner_;
    CxClient::Testing::FakeCache cache_;
    Testing::LocalImageServer server_;
    // Refers to the server's own counter, so it has to be declared after server_.
    std::atomic<int>& hits_ = server_.hits;
    std::vector<std::string> lines_;
    SubscriptionId logged_ = 0;
    SubscriptionId clientLogged_ = 0;
};

TEST_F(ImageDownloadTest, TheFirstDownloadIsCachedAsPngAndLaterOnesReadTheFile) {
    auto [sprite, ok] = Download("offers/deep/c.png");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.w, 300);
    EXPECT_EQ(sprite->rect.h, 150);
    EXPECT_EQ(sprite->texture->At(5, 5).g, 200);
    EXPECT_EQ(hits_, 1);
    ASSERT_TRUE(std::filesystem::exists(Cached("offers/deep/c.png")));
    // The cached file must not be readable by other users of the machine.
    EXPECT_EQ(std::filesystem::status(Cached("offers/deep/c.png")).permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);
    std::string error;
    std::ifstream in(Cached("offers/deep/c.png"), std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    // The first byte of a PNG file is 0x89; the three letters come after it.
    EXPECT_EQ(stored.substr(1, 3), "PNG");

    // The same path again: the sprite must now come from the stored file, so the count stays at 1.
    auto [again, okAgain] = Download("offers/deep/c.png");
    EXPECT_TRUE(okAgain);
    EXPECT_EQ(again->rect.w, 300);
    EXPECT_EQ(hits_, 1) << "read from the cache, not downloaded";
}

TEST_F(ImageDownloadTest, PathsThatWouldLeaveTheCacheAreRefusedBeforeAnyRequest) {
    // A step up at the start, steps up that outnumber the folders before them, an absolute path, a
    // backslash, an empty path and a folder without a file name. The request count is checked once
    // after the loop and covers them together.
    for (const char* url :
         {"../escape.png", "img/../../escape.png", "/etc/passwd", "img\\a.png", "", "img/"}) {
        SCOPED_TRACE(url);
        auto [sprite, ok] = Download(url);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(sprite);
    }
    EXPECT_EQ(hits_, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "escape.png"));
    EXPECT_TRUE(Logged("is refused"));
    EXPECT_EQ(Utilities::ImageCachePath("img/a.png"), "img/a.png");
    EXPECT_EQ(Utilities::ImageCachePath("img/./a.png"), "img/a.png") << "stays inside: taken as written";
}

TEST_F(ImageDownloadTest, FailuresReportFalseAndLogTheUrl) {
    auto [sprite, ok] = Download("missing.png");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(sprite);
    EXPECT_TRUE(Logged("Downloading Image from url http://127.0.0.1:" + std::to_string(server_.port) +
                       "/cdn/missing.png failed"));
    EXPECT_FALSE(Download("big.png").second) << "a body over the limit";
    EXPECT_FALSE(Download("text.png").second) << "bytes that are no image";
    // A file left behind here would be found by the next download and, as the damaged file in the
    // next test shows, would not be replaced.
    EXPECT_FALSE(std::filesystem::exists(Cached("missing.png")));
    EXPECT_FALSE(std::filesystem::exists(Cached("big.png")));
    EXPECT_FALSE(std::filesystem::exists(Cached("text.png")));
}

TEST_F(ImageDownloadTest, AnUnreadableCacheFileIsDownloadedEveryTimeButNeverRewritten) {
    std::filesystem::create_directories(Cached("img"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first download looks for it.
    std::ofstream(Cached("img/b.png")) << "damaged";
    for (int i = 1; i <= 2; ++i) {
        auto [sprite, ok] = Download("img/b.png");
        EXPECT_TRUE(ok);
        // One request per call: the first download did not repair the file, so the second has to
        // fetch again.
        EXPECT_EQ(hits_, i);
    }
    std::ifstream in(Cached("img/b.png"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "damaged");
}

TEST_F(ImageDownloadTest, WithoutABaseUrlNothingIsFetched) {
    // The address is optional in the parameters. Without it the download still completes and
    // reports false.
    cache_.param.cdnBaseUrl.reset();
    EXPECT_FALSE(Download("img/a.png").second);
    EXPECT_EQ(hits_, 0);
}

// Pictures over HTTPS from a server whose certificate the local test authority signed, as the
// game's file port is under TLS: trusted once the client trusts that authority, refused before.
TEST_F(ImageDownloadTest, HttpsPicturesTrustTheAuthorityTheClientWasGiven) {
    const std::filesystem::path tls = CX_TEST_TLS_DIR;
    httplib::SSLServer https((tls / "server.pem").c_str(), (tls / "server.key").c_str());
    ASSERT_TRUE(https.is_valid());
    std::string error;
    // The handler refers to this string from the server's thread, so it has to live until that
    // thread is joined.
    const std::string png = *ImageCodec::EncodePng(Image(40, 20, Rgba8{200, 10, 30, 255}), error);
    https.Get("/images/offers/t.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
    });
    // Bound before the thread starts, so the port is known here and can go into the base address.
    const int port = https.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { https.listen_after_bind(); });
    // Waits up to about five seconds for the server to accept connections, so that a failed
    // download below is due to the certificate and not to a server still starting.
    for (int i = 0; i < 5000 && !https.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cache_.param.cdnBaseUrl = "https://127.0.0.1:" + std::to_string(port) + "/images/";

    // This failure leaves no cached file, so the next call for the same path makes a connection of
    // its own.
    EXPECT_FALSE(Download("offers/t.png").second) << "an authority the system does not know";
    EXPECT_TRUE(Logged("/images/offers/t.png failed: "));
    SetTrustedCertificatesFile((tls / "ca.pem").string());
    auto [sprite, ok] = Download("offers/t.png");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sprite && sprite->rect.w == 40);
    // A missing authority file fails the download and names the file.
    std::filesystem::remove(Cached("offers/t.png"));
    // The cached picture is removed by now. With it in place the download would read the file and
    // not get as far as the certificates.
    SetTrustedCertificatesFile((folder_ / "none.pem").string());
    EXPECT_FALSE(Download("offers/t.png").second);
    EXPECT_TRUE(Logged("none.pem does not load"));
    SetTrustedCertificatesFile("");
    // stop makes listen_after_bind return, which lets the join finish. Both must happen before
    // https and png go out of scope, and a thread destroyed while still joinable would end the
    // process.
    https.stop();
    serving.join();
}

}  // namespace
}  // namespace Korvane::Utility
