#include "client/battle_view/BattleScenePresentation.h"

#include "client/battle_view/effects/CameraShake.h"

namespace Korvane::CxClient {

void BattleScenePresentation::ShakeCamera(int intensity) {
    if (intensity < 0 || intensity > 2) return;
    CameraShake::Shake(static_cast<CameraShake::ShakeIntensity>(intensity));
}

}  // namespace Korvane::CxClient
