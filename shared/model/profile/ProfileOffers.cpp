/*
 * Stamps an offer's first viewing; the Seen flag keeps later calls from moving GivenTime.
 */
#include "shared/model/profile/ProfileOffers.h"

#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {

void ProfileOfferData::SetSeen() {
    if (Seen)
        return;
    Seen = true;
    GivenTime = TimeModule::GetTimestamp();
}

}  // namespace Korvane::CxShared
