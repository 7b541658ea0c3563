/*
 * Gathers lines from two sources, the engine's log and the client's own, into two memory buffers.
 * Once a period, or when focus is lost, both are packed, appended to their files and, if that
 * worked, the same packed chunks go to the upload sink. The listening flag set on waking guards
 * the timer, the focus handler and the unsubscribing, so a duplicate copy does none of these.
 * Files start with the player's id as their first line, which rotation carries over.
 */
#include "client/app/logstore/LogStoring.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/XdgFolders.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/text/Encryption.h"

namespace Korvane::CxClient::LoginScene {

namespace {
constexpr std::string_view kFullFile = "/Cx_F";
constexpr std::string_view kSummaryFile = "/Cx_S";
constexpr std::string_view kUploadCredentialMask = "***";

// Shared by the whole process and not owned here: whoever installs a sink has to clear it with
// null before destroying it.
IClientLogSink* gUploadSink = nullptr;

// The record as it may leave the device in a log upload: the linked accounts' credentials masked,
// as the connection's send log masks them.
CxShared::PlayerProfile ForUpload(const CxShared::PlayerProfile& profile) {
    // Masking works on a copy, because the cached record must keep its real credentials.
    CxShared::PlayerProfile copy = profile;
    if (copy.linkedAccounts) {
        for (auto& account : *copy.linkedAccounts) {
            for (std::optional<std::string>* secret : {&account.token, &account.authCode, &account.idToken}) {
                // An absent credential stays absent, so the upload still shows which ones an
                // account had.
                if (secret->has_value())
                    *secret = std::string(kUploadCredentialMask);
            }
        }
    }
    return copy;
}

std::string Absolute(const Engine::DataFolder& folder, std::string_view relative) {
    auto path = folder.Resolve(relative);
    return path ? path->string() : std::string();
}

// The stored logs live in the state folder, apart from the player's data.
Engine::DataFolder StateFolder(Engine::GameEngine& engine) {
    return Engine::DataFolder(Engine::CompanionFolder(engine.Data(), Engine::CompanionKind::State));
}
}  // namespace

void LogStoring::SetUploadSink(IClientLogSink* sink) {
    gUploadSink = sink;
}

std::string LogStoring::FilepathFull() const {
    return Absolute(StateFolder(GetEngine()), kFullFile);
}
std::string LogStoring::FilepathSummary() const {
    return Absolute(StateFolder(GetEngine()), kSummaryFile);
}

float LogStoring::Now() const {
    return static_cast<float>(GetEngine().Time().Time());
}

void LogStoring::OnSingletonAwake() {
    if (_() != this)
        return;  // a copy on its way out
    _fullLogs.clear();
    _summaryLogs.clear();
    _lastLogSentTime = Now();
    // The callbacks capture this object, so both ids are kept for OnSingletonDestroy to
    // unsubscribe with before the object goes away.
    engineListener_ = GetEngine().Log().MessageReceived.Subscribe(
        [this](std::string_view message, std::string_view trace, Engine::LogType level) {
            LogReceived(message, trace, level);
        });
    logListener_ = Utility::Log::OnLogReceived.Subscribe(
        [this](const std::string& line, const std::string& section, Engine::LogType level) {
            LogReceived(line, section, level);
        });
    listening_ = true;
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    // With a cached record, each file is overwritten with just the player's id, starting a new log
    // for this run. Without one the files keep their content and later chunks are appended to it.
    if (profile) {
        const std::string hid = profile->hid.value_or("");
        Engine::DataFolder folder = StateFolder(GetEngine());
        for (std::string_view file : {kFullFile, kSummaryFile}) {
            if (!folder.WriteText(file, hid))
                GetEngine().Log().Error("The client log " + std::string(file) +
                                        " could not be reset: " + folder.LastError());
        }
    }
}

void LogStoring::OnSingletonDestroy() {
    if (!listening_)
        return;
    GetEngine().Log().MessageReceived.Unsubscribe(engineListener_);
    Utility::Log::OnLogReceived.Unsubscribe(logListener_);
    listening_ = false;
}

void LogStoring::LogReceived(std::string_view message, std::string_view trace, Engine::LogType level) {
    if (level == Engine::LogType::Warning)
        return;
    const std::string_view name = Engine::LogTypeName(level);
    _fullLogs.append("[").append(name).append("]\n").append(message).append("\n").append(trace).append(
        "\n\n");
    _summaryLogs.append("[").append(name).append("] ").append(message).append("\n");
}

void LogStoring::Update() {
    if (listening_ && Now() - _lastLogSentTime >= kStorePeriodSeconds)
        StoreAndSend();
}

void LogStoring::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && listening_)
        StoreAndSend();
}

bool LogStoring::AppendChunk(std::string_view file, const std::string& chunk) {
    Engine::DataFolder folder = StateFolder(GetEngine());
    std::string text;
    if (folder.Exists(file)) {
        auto existing = folder.ReadText(file);
        if (!existing) {
            GetEngine().Log().Error("The client log " + std::string(file) +
                                    " could not be read: " + folder.LastError());
            return false;
        }
        text = std::move(*existing);
    }
    // The extra 1 is the line break put before the chunk. With 1,048,000 bytes stored, a chunk of
    // 575 makes exactly 1,048,576 and is appended, while one of 576 causes a rotation. An empty
    // file is never rotated, and the limit does not reject a chunk that is larger than it by
    // itself.
    if (!text.empty() && text.size() + 1 + chunk.size() > kMaxStoredLogBytes) {
        // Full: the file becomes the previous generation, and a new one starts with the same
        // first line (the player's id).
        const auto path = folder.Resolve(file);
        std::error_code ec;
        std::filesystem::rename(*path, path->string() + ".1", ec);
        if (ec) {
            GetEngine().Log().Error("The client log " + std::string(file) +
                                    " could not be rotated: " + ec.message());
            return false;
        }
        // Cuts the text back to its first line: "ab12\nX\nY" has its break at 4 and becomes
        // "ab12". When there is no break, find gives npos and the minimum keeps the whole text,
        // which is then just that first line.
        text.resize(std::min(text.find('\n'), text.size()));
    }
    // The break goes before the chunk, not after it, since neither the id line nor an earlier
    // chunk ends with one.
    text += '\n';
    text += chunk;
    if (!folder.WriteText(file, text)) {
        GetEngine().Log().Error("The client log " + std::string(file) +
                                " could not be written: " + folder.LastError());
        return false;
    }
    return true;
}

// Returns true also when no upload is wanted, that is without a cached record or with its sendLog
// off; false means that a wanted upload could not be handed over.
bool LogStoring::Send(const std::string& summaryChunk, const std::string& fullChunk) {
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    if (!profile || !profile->sendLog)
        return true;
    const std::string count = GetEngine().Prefs().GetString(Engine::DeviceInfo::kSessionCountKey);
    int sessionNumber = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), sessionNumber);
    // from_chars stops quietly at the first character it cannot use, so "12a" would pass as 12
    // without the comparison of the end pointer. Overflow is caught by the error code.
    if (count.empty() || error != std::errc() || end != count.data() + count.size()) {
        GetEngine().Log().Error("The client log is not sent: the session count \"" + count +
                                "\" is not a whole number");
        return false;
    }
    if (!gUploadSink) {
        GetEngine().Log().Error("The client log is not sent: no request sender");
        return false;
    }
    CxShared::Log upload;
    upload.summaryLog = summaryChunk;
    upload.fullLog = fullChunk;
    upload.sessionNumber = sessionNumber;
    upload.profile = ForUpload(*profile);
    gUploadSink->SendClientLog(upload);
    return true;
}

void LogStoring::StoreAndSend() {
    // Packed before anything is logged below, so the chunks hold exactly this period's lines.
    const std::string fullChunk = CxShared::Encryption::Encode(_fullLogs);
    const std::string summaryChunk = CxShared::Encryption::Encode(_summaryLogs);
    try {
        // The order matters: the summary is written only after the full log was stored, and the
        // upload happens only when both files took their chunk.
        if (AppendChunk(kFullFile, fullChunk) && AppendChunk(kSummaryFile, summaryChunk))
            Send(summaryChunk, fullChunk);
    } catch (const std::exception& error) {
        GetEngine().Log().Error(std::string("The client log could not be stored or sent: ") + error.what());
    }
    // Cleared whatever the outcome, so repeated failures cannot pile up lines from period to
    // period.
    _fullLogs.clear();
    _summaryLogs.clear();
    // A store caused by lost focus restarts the period too: after one at 50 seconds, the next
    // timed store is due at 110, not at 60.
    _lastLogSentTime = Now();
}

}  // namespace Korvane::CxClient::LoginScene
