/*
 * Makes a bar as long as a trophy count's road position times the list's scale, 1 without a list:
 * position 100 at scale 1.6 gives 160.
 */
#include "client/menu/trophyroad/TrophyRoadTrophyBar.h"

#include "client/menu/trophyroad/TrophyRoadUITools.h"

namespace Korvane::CxClient::UI::TrophyRoad {

void TrophyRoadTrophyBar::Set(int trophy) {
    Engine::RectTransform* fill = fillImage.Get();
    if (!fill)
        return;
    const float scale = scroll ? scroll->Scale() : 1.0f;
    fill->SetSizeDelta({scale * static_cast<float>(TrophyRoadUITools::CalculateScrollPosition(trophy)),
                        fill->SizeDelta().y});
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
