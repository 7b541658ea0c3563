#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "client/app/Singletons.h"
#include "client/app/logstore/ClientLogSink.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace Korvane::CxClient::LoginScene {

// Keeps the application's log lines (warnings excepted) in a full and a summary buffer, appends
// each buffer packed (Encryption) as one line to "/Cx_F" and "/Cx_S" in the state folder (the XDG
// state place beside the data folder, engine/platform/XdgFolders.h) every 60 seconds of game time
// and whenever the application loses focus, and uploads them when the player record asks for it
// (sendLog). A file that would grow past kMaxStoredLogBytes is moved to "<file>.1" (replacing the
// one before) and started again. A second copy (the holding scene loaded again) removes itself
// without touching the files or listening to the log.
class LogStoring : public Utility::Singleton::SingletonPersistantExistingComponent<LogStoring> {
public:
    static constexpr float kStorePeriodSeconds = 60.0f;
    static constexpr std::size_t kMaxStoredLogBytes = 1u << 20;

    // The files, as absolute paths; empty when the engine has no data folder.
    std::string FilepathFull() const;
    std::string FilepathSummary() const;

    // The listener of the engine's log (with the stack trace) and of Log (with the section).
    void LogReceived(std::string_view message, std::string_view trace, Engine::LogType level);

    const std::string& FullLogs() const { return _fullLogs; }
    const std::string& SummaryLogs() const { return _summaryLogs; }

    // The request sender the uploads go to; none installed: an upload is reported as failed.
    static void SetUploadSink(IClientLogSink* sink);

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void StoreAndSend();
    bool AppendChunk(std::string_view file, const std::string& chunk);
    bool Send(const std::string& summaryChunk, const std::string& fullChunk);
    float Now() const;

    std::string _fullLogs;
    std::string _summaryLogs;
    float _lastLogSentTime = 0;
    bool listening_ = false;
    Engine::SubscriptionId engineListener_ = 0;
    Engine::SubscriptionId logListener_ = 0;
};

}  // namespace Korvane::CxClient::LoginScene
