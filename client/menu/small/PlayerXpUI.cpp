/*
 * Shows how far the player's experience has come within the current level, redrawn from the cached
 * profile at each change while the component is enabled. OnEnable also draws once itself, since
 * the subscription alone shows nothing until the next change. OnDisable must drop the
 * subscription, because its handler holds a bare this.
 */
#include "client/menu/small/PlayerXpUI.h"

#include <string>

#include <fmt/format.h>

#include "client/app/cache/KCache.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::UI {

using Utility::Cache::G;
using Utility::Cache::KCache;

void PlayerXpUI::OnEnable() {
    changed_ = KCache::OurProfile().OnChanged.Subscribe([this] { Set(); });
    Set();
}

void PlayerXpUI::OnDisable() {
    KCache::OurProfile().OnChanged.Unsubscribe(changed_);
    changed_ = 0;
}

void PlayerXpUI::Set() {
    const auto& param = G::gameParam();
    const auto& profile = G::playerProfile();
    if (!param || !profile || !param->requiredXPForLevels)
        return;
    const std::vector<int>& required = *param->requiredXPForLevels;
    const int xp = profile->xp;
    if (levelText)
        levelText->SetText(std::to_string(required.size()));
    // The level is the number of thresholds reached: with {0, 100, 300} and 150 xp, i ends at 2,
    // so the texts read "2" and "50/200" and the bar is a quarter full.
    std::size_t i = 0;
    while (i < required.size() && xp >= required[i])
        ++i;
    if (i == required.size())
        return;  // at or beyond the last level: the bar stays as it was
    // Below the first entry the level starts at no experience.
    const int start = i == 0 ? 0 : required[i - 1];
    const int span = required[i] - start;
    if (levelText)
        levelText->SetText(std::to_string(i));
    if (xpFill)
        xpFill->SetFillAmount(span > 0 ? static_cast<float>(xp - start) / static_cast<float>(span) : 1.0f);
    if (xpText)
        xpText->SetText(fmt::format("{0}/{1}", xp - start, span));
}

}  // namespace Korvane::CxClient::UI
