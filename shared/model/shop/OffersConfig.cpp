#include "shared/model/shop/OffersConfig.h"

#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {

namespace {

// An offer with a duration expires once it has been seen and its duration has fully passed;
// at exactly GivenTime + Duration it still stands. An offer without content cannot be shown and
// counts as expired.
template <typename Content>
bool ExpiredAfterSeen(const std::optional<Content>& data, const ProfileOfferData& profileData) {
    if (!profileData.Seen)
        return false;
    if (!data)
        return true;
    return profileData.GivenTime + data->Duration < TimeModule::GetTimestamp();
}

}  // namespace

bool OfferSpecialEventConfig::Available() const {
    if (!Data)
        return false;
    const double now = TimeModule::GetTimestamp();
    return Data->StartTime < now && Data->EndTime > now;
}

bool OfferPersonalConfig::Expired(const ProfileOfferData& profileData) const {
    return ExpiredAfterSeen(Data, profileData);
}

bool OfferStarterPackConfig::Expired(const ProfileOfferData& profileData) const {
    return ExpiredAfterSeen(Data, profileData);
}

bool OfferArenaPackConfig::Expired(const ProfileOfferData& profileData) const {
    return ExpiredAfterSeen(Data, profileData);
}

}  // namespace Korvane::CxShared
