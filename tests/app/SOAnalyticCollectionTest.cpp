/*
 * Checks how analytics records travel from a collection to its adapters and how each adapter
 * starts its client. A collection gets a list of adapters, activation lets each build its map of
 * handlers by record type, and SendEvent then queues a record that is handed to the adapters on
 * the main thread at the next frame. Local clients write their calls to a backend and the
 * recording adapter writes to a journal, so tests step the runner and compare the two. Further
 * tests cover faulty handler maps, client settings and a list loaded from data files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client/app/analytics/ActivationClient.h"
#include "client/app/analytics/SOAnalyticActivation.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/analytics/SOAnalyticDesignEvents.h"
#include "client/app/analytics/SOAnalyticInstallStats.h"
#include "client/app/analytics/SOAnalyticLoginEvent.h"
#include "tests/app/HeadlessAppTest.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace Analytics;
using Event = IAnalyticEvent;

// An adapter that writes the records it handles into a journal; one of them can fail.
class RecordingAdapter final : public SOAnalytic {
public:
    // The journal is held by reference and shared between adapters, so the order of its entries is
    // the order in which the adapters ran.
    RecordingAdapter(std::string tag, std::vector<std::string>& journal)
        : tag_(std::move(tag)), journal_(journal) {}
    std::string_view TypeName() const override { return "RecordingAdapter"; }

    void Rate(const Event::RateUs& e) { journal_.push_back(tag_ + " rate " + std::to_string(e.Rate)); }
    void Emote(const Event::SendingBattleEmote& e) {
        // Throws before writing, so a failed emote leaves no journal entry, only the logged error.
        if (e.Code == "boom")
            throw std::runtime_error("emote handler failed");
        journal_.push_back(tag_ + " emote " + e.Code);
    }
    // Read while the handler map is built, so it has to be set before activation; changing it
    // later has no effect on an existing map.
    bool handleEmotes = true;

protected:
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override {
        AnalyticHandlerMap map("RecordingAdapter", &log);
        // A handler is found by the type of its parameter. The names given here and in Add serve
        // the messages, as in "MisdeclaredAdapter.Odd".
        map.Add("Rate", *this, &RecordingAdapter::Rate);
        if (handleEmotes)
            map.Add("Emote", *this, &RecordingAdapter::Emote);
        return map;
    }

private:
    std::string tag_;
    std::vector<std::string>& journal_;
};

// The collection is given plain pointers, so a test's adapters must live until the last frame that
// delivers a record to them.
class SOAnalyticCollectionTest : public HeadlessAppTest {
protected:
    // Sets the list first, since activation works through the adapters listed at that moment. A
    // failed ASSERT in here leaves only this helper, and the calling test goes on.
    void Activate(std::vector<SOAnalytic*> adapters) {
        collection_.SetAnalyticsList(std::move(adapters));
        Engine::Future<void> done =
            engine_.Spawn(collection_.Activate(engine_, AnalyticsClients::Local(backend_, {})));
        // The task is done right after Spawn, with no frame in between, so tests can send records
        // at once.
        ASSERT_TRUE(done.HasSucceeded());
    }
    Event::RateUs Rate(int stars) {
        Event::RateUs e;
        e.Rate = stars;
        return e;
    }

    std::vector<std::string> journal_;
    LocalAnalyticsBackend backend_;
    SOAnalyticCollection collection_;
};

TEST_F(SOAnalyticCollectionTest, ARecordReachesEveryAdapterInListOrderAtTheNextFrameOnly) {
    RecordingAdapter first("first", journal_), second("second", journal_);
    SOAnalyticDesignEvents design;
    // The design adapter sits between the two recording ones, which shows that adapters of
    // different kinds take part in the same delivery.
    Activate({&first, &design, &second});
    collection_.SendEvent(Rate(4));
    EXPECT_TRUE(journal_.empty()) << "no handler runs inside SendEvent";
    EXPECT_TRUE(backend_.Calls().empty());
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"first rate 4", "second rate 4"}));
    EXPECT_EQ(backend_.Calls(),
              (std::vector<AnalyticsCall>{{"DesignEvents", "NewDesignEvent", "Quality:Rate", 4.0f}}));
}

// Covers two ways to lack a handler: the emote handler is left out of the map by the flag, and the
// recording record has no method in the class at all.
TEST_F(SOAnalyticCollectionTest, AdaptersIgnoreRecordsTheyHaveNoHandlerFor) {
    RecordingAdapter adapter("a", journal_);
    adapter.handleEmotes = false;
    Activate({&adapter});
    Event::SendingBattleEmote emote;
    emote.Code = "wave";
    collection_.SendEvent(emote);
    Event::SetRecordingEvent recording;
    recording.Set = true;
    collection_.SendEvent(recording);
    // The frame is needed for the check to mean anything, because before it the journal would be
    // empty in any case.
    runner_.Step();
    EXPECT_TRUE(journal_.empty());
}

TEST_F(SOAnalyticCollectionTest, RecordsSentBeforeActivationReachNoAdapterAndAreNotKept) {
    RecordingAdapter adapter("a", journal_);
    collection_.SetAnalyticsList({&adapter});
    collection_.SendEvent(Rate(1));
    // Runs the frame in which the record would have been delivered, before the adapter has a map.
    runner_.Step();
    Activate({&adapter});
    // Activation must not replay the earlier record, so two more frames pass before the journal is
    // checked. The record sent afterwards shows that the adapter does work.
    runner_.Step(2);
    EXPECT_TRUE(journal_.empty());
    collection_.SendEvent(Rate(2));
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a rate 2"}));
}

TEST_F(SOAnalyticCollectionTest, AnAdapterNotActivatedYetIgnoresTheRecord) {
    RecordingAdapter active("active", journal_), late("late", journal_);
    Activate({&active});
    collection_.SetAnalyticsList({&active, &late});  // listed, never activated: its map is empty
    collection_.SendEvent(Rate(5));
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"active rate 5"}));
}

TEST_F(SOAnalyticCollectionTest, AFailingHandlerKeepsTheRecordFromNoOtherAdapterAndNoLaterAction) {
    RecordingAdapter first("first", journal_), second("second", journal_);
    Activate({&first, &second});
    Event::SendingBattleEmote boom;
    boom.Code = "boom";
    // Both adapters throw on this record, hence the two errors expected below: the first failure
    // does not keep the second adapter from being called.
    collection_.SendEvent(boom);
    bool laterActionRan = false;
    // Queued between the two records, so it shows that the rest of the main-thread queue still
    // runs after a failing delivery.
    engine_.MainThread().Post([&] { laterActionRan = true; });
    collection_.SendEvent(Rate(3));
    runner_.Step();
    EXPECT_TRUE(laterActionRan);
    EXPECT_EQ(journal_, (std::vector<std::string>{"first rate 3", "second rate 3"}));
    EXPECT_EQ(EngineLines(Engine::LogType::Error).size(), 2u) << "each failure is logged";
}

TEST_F(SOAnalyticCollectionTest, SendEventFromAnotherThreadIsDeliveredOnTheMainThread) {
    RecordingAdapter adapter("a", journal_);
    Activate({&adapter});
    std::thread sender([&] { collection_.SendEvent(Rate(9)); });
    // The join makes sure the record is queued before the frame runs. The handler then writes the
    // journal on this thread, so the journal needs no lock.
    sender.join();
    runner_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a rate 9"}));
}

struct NotARecord {};
// Declares handlers that the map should object to. Odd takes a type unrelated to records, Marker
// takes the base type itself, which does not count as derived from it, and RateA and RateB share a
// record type.
class MisdeclaredAdapter final : public SOAnalytic {
public:
    std::string_view TypeName() const override { return "MisdeclaredAdapter"; }
    void Odd(const NotARecord&) { ++odd; }
    void Marker(const IAnalyticEvent&) {}
    void RateA(const Event::RateUs&) {}
    void RateB(const Event::RateUs&) {}
    // Adds the second RateUs handler; read during activation, so it must be set before.
    bool duplicate = false;
    int odd = 0;

protected:
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override {
        AnalyticHandlerMap map("MisdeclaredAdapter", &log);
        map.Add("Odd", *this, &MisdeclaredAdapter::Odd);
        map.Add("Marker", *this, &MisdeclaredAdapter::Marker);
        map.Add("RateA", *this, &MisdeclaredAdapter::RateA);
        if (duplicate)
            map.Add("RateB", *this, &MisdeclaredAdapter::RateB);
        return map;
    }
};

TEST_F(SOAnalyticCollectionTest, AHandlerOfANonRecordTypeIsReportedAndKept) {
    MisdeclaredAdapter adapter;
    Activate({&adapter});
    EXPECT_EQ(
        EngineLines(Engine::LogType::Error),
        (std::vector<std::string>{
            "The type of first parameter of MisdeclaredAdapter.Odd isn't derived from IAnalyticEvent",
            "The type of first parameter of MisdeclaredAdapter.Marker isn't derived from IAnalyticEvent"}));
    // Odd, Marker and RateA make three: the two reported handlers stay in the map along with the
    // valid one.
    EXPECT_EQ(adapter.Handlers().Size(), 3u);
    // Sent to the adapter directly and not through the collection, so the handler runs inside the
    // call and no frame is needed.
    adapter.SendEvent(NotARecord{});
    EXPECT_EQ(adapter.odd, 1);
}

TEST_F(SOAnalyticCollectionTest, TwoHandlersForOneRecordTypeFailTheActivationAndLeaveTheMapEmpty) {
    MisdeclaredAdapter adapter;
    adapter.duplicate = true;
    // The helper still expects success here: an adapter that fails is logged, and the collection's
    // own activation completes.
    Activate({&adapter});
    EXPECT_FALSE(adapter.HasHandlers());
    const auto errors = EngineLines(Engine::LogType::Error);
    // Guards the call to back() below, which is undefined on an empty vector. The last line is the
    // one checked, since the reports on Odd and Marker come before the failure.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("activation failed"), std::string::npos);
}

TEST_F(SOAnalyticCollectionTest, LoginAndInstallStatisticsAdaptersStartTheirClientsOnActivation) {
    SOAnalyticLoginEvent login;
    SOAnalyticInstallStats stats;
    // Activated without the helper because that one passes empty settings, and the install
    // statistics client needs an id. The calls then appear in list order with no record sent.
    collection_.SetAnalyticsList({&login, &stats});
    AnalyticsSettings settings;
    // Fifteen lowercase letters, the form the client accepts.
    settings.installStatsApplicationId = "abcdefghijklmno";
    Engine::Future<void> done =
        engine_.Spawn(collection_.Activate(engine_, AnalyticsClients::Local(backend_, settings)));
    ASSERT_TRUE(done.HasSucceeded());
    EXPECT_EQ(backend_.Calls(),
              (std::vector<AnalyticsCall>{{"EventLog", "LogLoginEvent", "", std::nullopt},
                                          {"InstallStats", "Initialize", "abcdefghijklmno", std::nullopt}}));
}

TEST_F(SOAnalyticCollectionTest, AMalformedApplicationIdLeavesTheInstallStatisticsClientUnstarted) {
    // Each id breaks the form in one way: 14 letters, an uppercase letter, a digit, and 16
    // letters.
    for (const char* id : {"abcdefghijklmn", "abcdefghijklmnO", "abcdefghijklmn1", "abcdefghijklmnop"}) {
        SOAnalyticInstallStats stats;
        // A fresh backend for each id, so a call made for one cannot be mistaken for a call made
        // for the next.
        LocalAnalyticsBackend backend;
        AnalyticsSettings settings;
        settings.installStatsApplicationId = id;
        Engine::Future<void> done =
            engine_.Spawn(stats.Activate(engine_, AnalyticsClients::Local(backend, settings)));
        // A bad id is not a failed activation: the task succeeds and the client is merely left
        // unstarted.
        ASSERT_TRUE(done.HasSucceeded());
        EXPECT_TRUE(backend.Calls().empty()) << id;
    }
    // The log gathers over the whole loop, one error for each of the four ids.
    EXPECT_EQ(EngineLines(Engine::LogType::Error).size(), 4u);
}

// No id at all is how every normal start runs here: the client stays unstarted without an error.
TEST_F(SOAnalyticCollectionTest, NoApplicationIdLeavesTheInstallStatisticsClientUnstartedWithoutAnError) {
    SOAnalyticInstallStats stats;
    LocalAnalyticsBackend backend;
    Engine::Future<void> done = engine_.Spawn(stats.Activate(engine_, AnalyticsClients::Local(backend, {})));
    ASSERT_TRUE(done.HasSucceeded());
    EXPECT_TRUE(backend.Calls().empty());
    EXPECT_TRUE(EngineLines(Engine::LogType::Error).empty());
    EXPECT_EQ(EngineLines(Engine::LogType::Log),
              (std::vector<std::string>{"Install statistics client not started: no application id is set"}));
}

TEST_F(SOAnalyticCollectionTest, TheActivationAdapterCreatesTheClientOnceAndLogsItsActivations) {
    // The template must be registered before activation, which creates the client from it by name.
    engine_.Templates().Register("Analytics/ActivationClient",
                                 [](Engine::GameObject& root) { root.AddComponent<ActivationClient>(); });
    SOAnalyticActivation activation;
    activation.SetClientTemplate("Analytics/ActivationClient");
    Activate({&activation});
    auto clients = engine_.FindObjectsOfType<ActivationClient>();
    ASSERT_EQ(clients.size(), 1u);
    // The client only reports; the line in the log comes from the adapter that subscribed to it
    // during activation.
    clients[0]->ReportActivation("profile-42");
    EXPECT_EQ(EngineLines(Engine::LogType::Log),
              (std::vector<std::string>{"Activation analytics client initialised",
                                        "Activation analytics client activated: profile-42"}));

    // A separate adapter has no memory of the first one, so it can avoid a second client only by
    // finding the one already in the engine.
    SOAnalyticActivation second;
    second.SetClientTemplate("Analytics/ActivationClient");
    Engine::Future<void> again =
        engine_.Spawn(second.Activate(engine_, AnalyticsClients::Local(backend_, {})));
    ASSERT_TRUE(again.HasSucceeded());
    EXPECT_EQ(engine_.FindObjectsOfType<ActivationClient>().size(), 1u) << "an existing client is reused";

    Engine::Future<void> off = engine_.Spawn(activation.Deactivate(engine_));
    ASSERT_TRUE(off.HasSucceeded());
    // Both adapters subscribed to the same client, so both must be deactivated before a report
    // goes unlogged.
    Engine::Future<void> off2 = engine_.Spawn(second.Deactivate(engine_));
    ASSERT_TRUE(off2.HasSucceeded());
    engineLog_.clear();
    // The client outlives the deactivation of its adapters, which is why the pointer found earlier
    // can still be used.
    clients[0]->ReportActivation("profile-43");
    EXPECT_TRUE(EngineLines(Engine::LogType::Log).empty()) << "deactivation unsubscribes";
}

TEST_F(SOAnalyticCollectionTest, TheAuthoredListIsReadFromTheDataAssets) {
    Engine::Testing::TempFolder folder;
    // Creates the missing folders first, as a file stream does not. The temporary stream closes at
    // the end of the statement, so the text is on disk before the engine reads it.
    const auto write = [&](const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((folder.Path() / relative).parent_path());
        std::ofstream(folder.Path() / relative) << text;
    };
    // An entry names another asset by type and name, which together give its path:
    // SOAnalyticLoginEvent and Login lead to data/SOAnalyticLoginEvent/Login.json.
    write("data/SOAnalyticCollection/Main.json",
          R"({"AnalyticsList": [{"type": "SOAnalyticLoginEvent", "name": "Login"},
                                {"type": "SOAnalyticDesignEvents", "name": "Design"}]})");
    write("data/SOAnalyticLoginEvent/Login.json", "{}");
    write("data/SOAnalyticDesignEvents/Design.json", "{}");
    write("data/SOAnalyticCollection/Broken.json",
          R"({"AnalyticsList": [{"type": "SOSomethingElse", "name": "X"}]})");

    // The assets root is an engine option, so this test builds its own runner instead of using the
    // fixture's. The folder is declared earlier and therefore outlives that runner.
    Engine::EngineOptions options = Engine::HeadlessRunner::DefaultOptions();
    options.assetsRoot = folder.Path();
    Engine::HeadlessRunner runner(options);
    Engine::GameEngine& engine = runner.Engine();
    // One bad entry makes the whole collection unavailable, not just shorter by an adapter.
    EXPECT_EQ(engine.DataAssets().Get<SOAnalyticCollection>("Broken"), nullptr)
        << "an unknown adapter kind is refused";
    auto* collection = engine.DataAssets().Get<SOAnalyticCollection>("Main");
    ASSERT_NE(collection, nullptr);
    Engine::Future<void> done =
        engine.Spawn(collection->Activate(engine, AnalyticsClients::Local(backend_, {})));
    ASSERT_TRUE(done.HasSucceeded());
    ASSERT_EQ(collection->AnalyticsList().size(), 2u);
    EXPECT_EQ(collection->AnalyticsList()[0]->TypeName(), "SOAnalyticLoginEvent");
    collection->SendEvent(Rate(5));
    // The record waits in the queue of this local engine; stepping the fixture's runner would not
    // deliver it.
    runner.Step();
    // The login call dates from activation and the design call from the frame just run, which
    // fixes their order.
    EXPECT_EQ(backend_.Calls(),
              (std::vector<AnalyticsCall>{{"EventLog", "LogLoginEvent", "", std::nullopt},
                                          {"DesignEvents", "NewDesignEvent", "Quality:Rate", 5.0f}}));
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
