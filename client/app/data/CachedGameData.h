#pragma once

#include <optional>

namespace Korvane::CxShared {
struct PlayerProfile;
struct GameParam;
}  // namespace Korvane::CxShared

namespace Korvane::CxClient {

// What the presentation helpers read of the client data cache: the own player record and the
// configuration tree, each absent while nothing is cached. By default the view reads KCache once
// it has been built (it is never built from here); Install puts another view in its place.
class ICachedGameData {
public:
    virtual ~ICachedGameData() = default;
    virtual const CxShared::PlayerProfile* OwnProfile() const = 0;
    virtual const CxShared::GameParam* Param() const = 0;
};

class CachedGameData {
public:
    static const ICachedGameData& Get();
    // Installs the view (null: back to KCache); the caller keeps it alive while installed.
    static void Install(const ICachedGameData* view);

    // The player's arena index (GameParamEx::CalculateArena over the cached tree and the cached
    // record's trophies); nothing when either is not cached.
    static std::optional<int> PlayerArenaIndex();
};

}  // namespace Korvane::CxClient
