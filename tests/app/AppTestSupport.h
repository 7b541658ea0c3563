#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/cache/KCache.h"
#include "engine/Engine.h"

namespace Korvane::CxClient::Testing {

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("CX_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(CX_SOURCE_DIR);
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("cx-app-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An engine with in-memory preferences; the client cache starts empty with it, as at a process
// start, and is dropped again at the end. Collects what reaches the engine's log.
class AppTest : public ::testing::Test {
protected:
    explicit AppTest(Engine::EngineOptions options = Engine::HeadlessRunner::DefaultOptions())
        : runner_(std::move(options)) {
        Utility::Cache::KCache::Rebuild();
        engine_.Log().MessageReceived.Subscribe(
            [this](std::string_view message, std::string_view, Engine::LogType type) {
                engineLog_.emplace_back(message);
                engineLogTypes_.push_back(type);
            });
    }
    ~AppTest() override { Utility::Cache::KCache::Rebuild(); }

    Engine::MemoryPreferenceBackend& SavedPrefs() {
        return static_cast<Engine::MemoryPreferenceBackend&>(engine_.Prefs().Backend());
    }

    // The texts of the engine log's lines of one level (since engineLog_ was last cleared).
    std::vector<std::string> EngineLines(Engine::LogType type) const {
        std::vector<std::string> lines;
        const std::size_t first = engineLogTypes_.size() - engineLog_.size();
        for (std::size_t i = 0; i < engineLog_.size(); ++i) {
            if (engineLogTypes_[first + i] == type)
                lines.push_back(engineLog_[i]);
        }
        return lines;
    }

    std::vector<std::string> engineLog_;
    std::vector<Engine::LogType> engineLogTypes_;  // the level of every line ever logged, oldest first
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
};

}  // namespace Korvane::CxClient::Testing
