#pragma once

#include <optional>
#include <string>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The state of the one offer of a kind that the player was given.
struct ProfileOfferData {
    std::optional<std::string> ID;
    double GivenTime = 0;  // ms since 1970 UTC, when the offer was first seen
    bool Seen = false;

    // Marks the offer seen and stamps the time, once; later calls keep the first time.
    void SetSeen();

    CX_RECORD(ProfileOfferData, ID, GivenTime, Seen)
};

// One offer state per offer kind.
struct ProfileOffers {
    std::optional<ProfileOfferData> SpecialEvent;
    std::optional<ProfileOfferData> ArenaPack;
    std::optional<ProfileOfferData> Personal;
    std::optional<ProfileOfferData> StarterPack;

    CX_RECORD(ProfileOffers, SpecialEvent, ArenaPack, Personal, StarterPack)
};

}  // namespace Korvane::CxShared
