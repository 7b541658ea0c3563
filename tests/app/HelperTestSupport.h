#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/app/data/CachedGameData.h"
#include "engine/Engine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient::Testing {

// A headless engine over a scratch assets folder of its own.
class ScratchAssetsTest : public ::testing::Test {
protected:
    ScratchAssetsTest()
        : root_(std::filesystem::temp_directory_path() /
                ("cx-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          runner_(Options()) {}
    ~ScratchAssetsTest() override { std::filesystem::remove_all(root_); }

    Engine::EngineOptions Options() {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Engine::EngineOptions o = Engine::HeadlessRunner::DefaultOptions();
        o.assetsRoot = root_;
        return o;
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    std::filesystem::path root_;
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
};

// Nothing cached, whatever another test left in the client data cache; installed while it lives.
class NothingCached final : public ICachedGameData {
public:
    NothingCached() { CachedGameData::Install(this); }
    ~NothingCached() override { CachedGameData::Install(nullptr); }
    const CxShared::PlayerProfile* OwnProfile() const override { return nullptr; }
    const CxShared::GameParam* Param() const override { return nullptr; }
};

// A cached player record and configuration tree, installed while it lives.
class FakeCache final : public ICachedGameData {
public:
    FakeCache() {
        param = CxShared::Serialization::Serializer::FromJson<CxShared::GameParam>(
            R"({"arenaConfig": [{"id": "Arena_1", "length": 400}, {"id": "Arena_2", "length": 500},
                {"id": "Arena_3", "length": 600}, {"id": "Arena_4", "length": 700},
                {"id": "Arena_5", "length": 800}]})");
        CachedGameData::Install(this);
    }
    ~FakeCache() override { CachedGameData::Install(nullptr); }
    const CxShared::PlayerProfile* OwnProfile() const override { return withProfile ? &profile : nullptr; }
    const CxShared::GameParam* Param() const override { return &param; }

    CxShared::GameParam param;
    CxShared::PlayerProfile profile;
    bool withProfile = true;
};

}  // namespace Korvane::CxClient::Testing
