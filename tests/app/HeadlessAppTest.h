#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace Korvane::CxClient::Testing {

// A headless engine on virtual time, with every line of the engine's log kept with its level.
class HeadlessAppTest : public ::testing::Test {
protected:
    HeadlessAppTest() {
        engine_.Log().MessageReceived.Subscribe(
            [this](std::string_view message, std::string_view, Engine::LogType type) {
                engineLog_.push_back({type, std::string(message)});
            });
    }

    struct LogLine {
        Engine::LogType type;
        std::string text;
    };
    // The texts of the engine log's lines of one level.
    std::vector<std::string> EngineLines(Engine::LogType type) const {
        std::vector<std::string> lines;
        for (const LogLine& line : engineLog_) {
            if (line.type == type)
                lines.push_back(line.text);
        }
        return lines;
    }

    std::vector<LogLine> engineLog_;
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
};

}  // namespace Korvane::CxClient::Testing
