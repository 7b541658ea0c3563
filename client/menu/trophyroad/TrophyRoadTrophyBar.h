#pragma once
// The trophy road's bars (own and best trophies): a rectangle as long as the count's road position.

#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::UI::TrophyRoad {

class TrophyRoadTrophyBar : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> fillImage;
    Engine::Ref<PoolScrollRect> scroll;

    void Set(int trophy);
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
