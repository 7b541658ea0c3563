/*
 * Gives a test an engine whose assets root is an empty temporary folder, filled through Write and
 * deleted afterwards.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Engine.h"

namespace Korvane::Engine::Testing {

// A headless engine over a scratch assets folder of its own, one per test.
class ScratchAssetsTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Options() reads root_ while
    // runner_ is being built, so root_ must stay declared before runner_, and runner_ before
    // engine_.
    ScratchAssetsTest()
        : root_(std::filesystem::temp_directory_path() /
                ("cx-assets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          runner_(Options()) {}
    ~ScratchAssetsTest() override { std::filesystem::remove_all(root_); }

    EngineOptions Options() {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        EngineOptions o = HeadlessRunner::DefaultOptions();
        o.assetsRoot = root_;
        return o;
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file on
        // return.
        std::ofstream(root_ / relative) << text;
    }

    std::filesystem::path root_;
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
};

}  // namespace Korvane::Engine::Testing
