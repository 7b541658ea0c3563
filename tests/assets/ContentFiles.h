// The authored content as the tests see it: each file read once through the shared model. All
// reading and writing of the records happens in ContentFiles.cpp, so the other test files stay
// light to compile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/model/shop/ShopItem.h"
#include "shared/model/shop/StoreConfig.h"

namespace Korvane::CxShared::ContentTest {

std::string AssetPath(std::string_view name);  // below the repository's assets/
std::string ReadAsset(std::string_view name);

const GameParam& Param();
const PlayerProfile& NewPlayer();
const PlayerProfile& Bot();
const TutorialSteps& Steps();
const StoreConfig& Store();
const OffersConfig& Offers();
const std::vector<ShopItem>& DealPool();

// One file read through its record and written back.
struct RoundTrip {
    std::string name;
    std::string error;                     // reading failed: the reason
    std::vector<std::string> differences;  // members the record drops, adds or changes
    bool kept = false;                     // the text is exactly the record's kept form
};
std::vector<RoundTrip> RoundTripAll();

// A FactoryStatus::Init layout built with a fixed generator, for comparing the authored one.
FactoryStatus InitialFactory();

}  // namespace Korvane::CxShared::ContentTest
