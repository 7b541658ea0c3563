#pragma once
// What the login reply carries besides the player record: the configuration tree, the shop
// and offer catalogues and the tutorial steps.

#include <optional>

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct GameConfig {
    std::optional<GameParam> gameParam;
    std::optional<::Korvane::CxShared::StoreConfig> StoreConfig;
    std::optional<::Korvane::CxShared::TutorialSteps> TutorialSteps;
    std::optional<OffersConfig> Offers;

    CX_RECORD(GameConfig, gameParam, StoreConfig, TutorialSteps, Offers)
};

}  // namespace Korvane::CxShared
