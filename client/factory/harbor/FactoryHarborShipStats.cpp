/*
 * Fills the stat texts either from a ship type's configuration or from a cached mission. The
 * mission path stores the slot index and, on an enabled panel, starts a coroutine that redraws the
 * endurance once a second. The coroutine keeps no mission pointer between ticks: it looks the
 * mission up again by index, so it follows the cache and ends when the mission or the
 * configuration is gone. `timerRunning_` keeps a second coroutine from starting; a new index is
 * simply picked up by the running one.
 */
#include "client/factory/harbor/FactoryHarborShipStats.h"

#include <string>

#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "client/factory/harbor/HarborText.h"
#include "client/factory/harbor/HarborTimes.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/FactoryRules.h"
#include "shared/rules/RuleError.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using CxShared::ShipStatType;
using Utility::Utilities;
using Utility::Cache::KCache;

namespace {

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

// The pointer leads into the cached record, so use it within the call and do not hold it across a
// wait. A negative index or one past the end gives null.
const CxShared::HarborShipMission* CachedMission(int index) {
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->factoryStatus || !profile->factoryStatus->harborMissions || index < 0)
        return nullptr;
    const auto& missions = *profile->factoryStatus->harborMissions;
    return static_cast<std::size_t>(index) < missions.size() ? &missions[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace

float FactoryHarborShipStats::makeItNumerical(ShipStatType t, CxShared::StatValue v) {
    const auto& param = KCache::GameParam().Value();
    // A static caller needs a number back, so this throws where the panel's own methods just
    // return.
    if (!param)
        throw CxShared::RuleError("there is no cached configuration");
    return CxShared::FactoryRules::Constants(*param).GetShipStatValue(t, v);
}

void FactoryHarborShipStats::SetData(CxShared::HarborShipType ship) {
    const auto& param = KCache::GameParam().Value();
    if (!param)
        return;
    auto number = [&](ShipStatType t) { return HarborTimes::StatNumber(*param, ship, t); };
    SetText(speed, StatText(number(ShipStatType::s)));
    SetText(damage, StatText(number(ShipStatType::d)));
    SetText(radar, StatText(number(ShipStatType::r)));
    SetText(luck, StatText(number(ShipStatType::l)));
    SetText(health, StatText(number(ShipStatType::h)));
    SetText(capacity, StatText(number(ShipStatType::c)));
    // The e stat is in minutes and the time text takes seconds: 90 becomes 5400.
    SetText(endurance, Utilities::GetHarborTime(number(ShipStatType::e) * 60));
}

void FactoryHarborShipStats::SetDataInReport(int mission) {
    // Stored before the checks, so a running timer leaves the old mission even when the new one is
    // not cached.
    missionId = mission;
    const CxShared::HarborShipMission* m = CachedMission(mission);
    const auto& param = KCache::GameParam().Value();
    if (m == nullptr || !param)
        return;
    SetText(speed, std::to_string(m->speed));
    SetText(damage, std::to_string(m->power));
    SetText(radar, std::to_string(m->radar));
    SetText(luck, std::to_string(m->luck));
    SetText(endurance, StatText(HarborTimes::StatNumber(*param, m->shipType, ShipStatType::e)));
    SetText(health, std::to_string(m->shipHealth));
    SetText(capacity, StatText(HarborTimes::StatNumber(*param, m->shipType, ShipStatType::c)));
    if (!IsActiveAndEnabled())
        return;
    // A shown panel counts the voyage down: the countdown replaces the stat at once, so the text
    // never flips back to the stat while the timer runs.
    if (timerRunning_) {
        UpdateEndurance();
        return;
    }
    // Set before the start: if the first tick already ends the routine, its reset of the flag has
    // to come last.
    timerRunning_ = true;
    StartRoutine(EnduranceTimer());
}

Engine::Routine FactoryHarborShipStats::EnduranceTimer() {
    while (UpdateEndurance())
        co_await Engine::WaitForSeconds{1.0f};
    // Not reached when the panel is disabled, because the routine is stopped in its wait;
    // OnDisable resets the flag for that case.
    timerRunning_ = false;
}

bool FactoryHarborShipStats::UpdateEndurance() {
    const CxShared::HarborShipMission* m = CachedMission(missionId);
    const auto& param = KCache::GameParam().Value();
    if (m == nullptr || !param)
        return false;
    const double now = CxShared::TimeModule::GetTimestamp();
    const double travel = HarborTimes::TravelTime(*param, *m);
    // The remaining time is in milliseconds and stops at 0; the text takes seconds.
    SetText(endurance, Utilities::GetHarborTime(HarborTimes::TravelRemaining(*param, *m, now) / 1000));
    // The bar empties as the voyage goes on: 15 minutes into a voyage of 60 gives 1 - 0.25 = 0.75.
    if (enduranceFillImage)
        enduranceFillImage->SetFillAmount(static_cast<float>(1 - (now - m->startTimestamp) / travel));
    if (healthFillImage)
        healthFillImage->SetFillAmount(m->shipHealth /
                                       HarborTimes::StatNumber(*param, m->shipType, ShipStatType::h));
    // Still true once the countdown stands at zero, so the ticks go on until the mission goes or
    // the panel is disabled.
    return true;
}

}  // namespace Korvane::CxClient
