/*
 * Supplies two versions of the client's cached game data for tests: one answers null to both
 * questions, the other hands out a profile and a parameter tree that the test can edit. Both
 * install themselves on construction and install null on destruction, whichever is current at that
 * moment, so two of them should not overlap.
 */
#pragma once

#include "client/app/data/CachedGameData.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Serializer.h"
#include "tests/engine/ScratchAssets.h"

namespace Korvane::CxClient::Testing {

using Engine::Testing::ScratchAssetsTest;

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
        // Installed after the parse: if that threw, the destructor would not run and nothing would
        // take the pointer back.
        CachedGameData::Install(this);
    }
    ~FakeCache() override { CachedGameData::Install(nullptr); }
    // Points into this object, so edits to profile show at once and the pointer ends with the
    // cache. The flag is read at each call and may be flipped mid-test.
    const CxShared::PlayerProfile* OwnProfile() const override { return withProfile ? &profile : nullptr; }
    const CxShared::GameParam* Param() const override { return &param; }

    CxShared::GameParam param;
    CxShared::PlayerProfile profile;
    bool withProfile = true;
};

}  // namespace Korvane::CxClient::Testing
