/*
 * Runs the frame-rate reporter and the attribution object on a headless engine, with a local
 * backend that records calls in place of real services. A test first gives collection_ its list of
 * analytics objects, then spawns Activate, and from then on events pass through the collection to
 * the handlers each object has mapped. The last test skips the collection and calls the
 * attribution object directly.
 */
#include <gtest/gtest.h>

#include "client/app/analytics/AttributionSceneObject.h"
#include "client/app/analytics/SOAnalyticAttribution.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/graphics/AnalyticsFPS.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace Analytics;

// Keeps each MeanFPS event as one text, such as "MenuScene 40". The map ties the event's name to
// the member function, so a handler that is not added there receives nothing.
class RateRecorder final : public SOAnalytic {
public:
    std::string_view TypeName() const override { return "RateRecorder"; }
    void MeanFPS(const IAnalyticEvent::MeanFPS& e) { seen.push_back(e.Scene + " " + std::to_string(e.FPS)); }
    std::vector<std::string> seen;

protected:
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override {
        AnalyticHandlerMap map("RateRecorder", &log);
        map.Add("MeanFPS", *this, &RateRecorder::MeanFPS);
        return map;
    }
};

struct Backends {
    LocalAnalyticsBackend backend_;
    RateRecorder recorder_;
    SOAnalyticCollection collection_;
};

// The order of the bases matters: Backends is built first and destroyed last, so the collection
// and recorder outlive the engine whose components point to them.
class AnalyticsFPSTest : public Backends, public HeadlessAppTest {};

TEST_F(AnalyticsFPSTest, TheFrameRateIsReportedWithTheSceneOncePerInterval) {
    collection_.SetAnalyticsList({&recorder_});
    ASSERT_TRUE(
        engine_.Spawn(collection_.Activate(engine_, AnalyticsClients::Local(backend_, {}))).HasSucceeded());
    engine_.Scenes().Register("MenuScene", [this](Engine::Scene& scene) {
        Engine::Ref<Engine::GameObject> object = scene.CreateObject("AnalyticsFPS");
        auto& counter = object->AddComponent<Tools::FPSCounter>();
        auto& reporter = object->AddComponent<Tools::AnalyticsFPS>();
        reporter.counter = &counter;
        reporter.analytics = &collection_;
    });
    engine_.Scenes().LoadSceneAsync("MenuScene");
    // Frames of 25 ms make the rate exactly 40. A run of 2.05 s holds at most four full intervals
    // of 0.5 s, and the lower bound of three leaves room for a late start while the scene loads.
    runner_.SetFrameSeconds(1.0 / 40);
    runner_.RunFor(2.05);
    ASSERT_GE(recorder_.seen.size(), 3u);
    EXPECT_LE(recorder_.seen.size(), 4u) << "one report per 0.5 s";
    EXPECT_EQ(recorder_.seen.back(), "MenuScene 40");
    ASSERT_NE(Tools::AnalyticsFPS::_(), nullptr);
    EXPECT_EQ(Tools::AnalyticsFPS::_()->GetGameObject().GetScene(), &engine_.Scenes().KeptObjectsScene())
        << "kept across scene loads";
}

// The stand-in logs every analytics call, and the engine's log lines go into the stored client
// log; the frame-rate samples came every half second and made up most of it.
TEST_F(AnalyticsFPSTest, TheStandInRecordsFrameRateSamplesWithoutLoggingThem) {
    LocalAnalyticsBackend logged(&engine_.Log());
    // Recorded but not logged. The third event shares just the "Quality:" part and is still
    // logged, so the exemption is narrower than that first segment.
    logged.NewDesignEvent("Quality:FPS:MeanFPS:MenuScene", 60.0f);
    logged.NewDesignEvent("Battle:Start");
    logged.NewDesignEvent("Quality:Benchmark", 0.9f);
    ASSERT_EQ(logged.Calls().size(), 3u);
    EXPECT_EQ(logged.Calls()[0].text, "Quality:FPS:MeanFPS:MenuScene");
    std::vector<std::string> lines;
    for (const auto& line : engineLog_)
        lines.push_back(line.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Analytics DesignEvents NewDesignEvent Battle:Start",
                                        "Analytics DesignEvents NewDesignEvent Quality:Benchmark 0.9"}));
}

TEST_F(AnalyticsFPSTest, TheAttributionObjectConnectsWithTheKeyAndAgainOnEveryResume) {
    SOAnalyticAttribution attribution;
    collection_.SetAnalyticsList({&attribution});
    AnalyticsSettings settings;
    settings.attributionApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ASSERT_TRUE(engine_.Spawn(collection_.Activate(engine_, AnalyticsClients::Local(backend_, settings)))
                    .HasSucceeded());
    // Comparing the whole list proves a single connect, and the recorded text is "Other", not the
    // key.
    EXPECT_EQ(backend_.Calls(),
              (std::vector<AnalyticsCall>{{"Attribution", "Connect", "Other", std::nullopt}}));
    engine_.SetApplicationPause(true);
    runner_.Step();
    EXPECT_EQ(backend_.Calls().size(), 1u) << "pausing does nothing";
    engine_.SetApplicationPause(false);
    runner_.Step();
    EXPECT_EQ(backend_.Calls().size(), 2u);
    EXPECT_EQ(AttributionSceneObject::_()->ConnectCount(), 2);
    for (const auto& line : engineLog_)
        EXPECT_EQ(line.text.find(settings.attributionApiKey), std::string::npos) << "the key is never logged";
}

// The accepted key above has 32 characters, upper-case letters and digits. These three break that
// form by being empty, by using lower case, and by having 31 characters; each adds one error line,
// hence three.
TEST_F(AnalyticsFPSTest, AMalformedApiKeyLeavesTheAttributionClientUnconnected) {
    for (const char* key : {"", "abcdefghijklmnopqrstuvwxyz012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}) {
        AttributionSceneObject::_()->Connect(&backend_, key);
    }
    EXPECT_TRUE(backend_.Calls().empty());
    EXPECT_EQ(EngineLines(Engine::LogType::Error).size(), 3u);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
