#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxClient {

// The client's scenes. A scene's member name is its name as a loaded scene and is contained in the
// name it is registered under.
enum class SceneName : int {
    Invalid = 0,
    Any = 1,
    AfterBattle = 2,
    LoginScene = 3,
    BattleScene = 4,
    CreateWeaponScene = 5,
    MenuScene = 6,
    RewardScene = 7
};
CX_ENUM(SceneName, Invalid, Any, AfterBattle, LoginScene, BattleScene, CreateWeaponScene, MenuScene,
        RewardScene)

}  // namespace Korvane::CxClient
