/*
 * Feeds a countdown to local midnight into a label: each Update reads the device clock, formats
 * the rest of the day with TimeLeft and passes it on.
 */
#include "client/app/utility/TimerUntilMidnight.h"

#include <cstdio>

#include "engine/core/GameEngine.h"

namespace Korvane::Utility {

std::string TimerUntilMidnight::TimeLeft(const Engine::LocalTime& now) {
    const long long elapsedMs = ((now.hour * 60LL + now.minute) * 60 + now.second) * 1000 + now.millisecond;
    // At 23:59:58.500 this leaves 1500 ms, shown as "0:00:01"; at exactly midnight it reads
    // "24:00:00".
    long long leftMs = 86400000LL - elapsedMs;
    if (leftMs < 0)
        leftMs = 0;
    const long long s = leftMs / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void TimerUntilMidnight::Awake() {
    // A label assigned beforehand is kept.
    if (!paramManager)
        paramManager = GetComponent<Engine::LocalizedLabel>();
}

void TimerUntilMidnight::Update() {
    if (Engine::LocalizedLabel* label = paramManager.Get())
        label->SetParam("TIMER", TimeLeft(GetEngine().Device().Now()), true);
}

}  // namespace Korvane::Utility
