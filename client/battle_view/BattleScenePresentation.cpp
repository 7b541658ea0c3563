#include "client/battle_view/BattleScenePresentation.h"

#include "client/battle_view/effects/CameraShake.h"
#include "client/battle_view/result/BattleCameraHandler.h"

namespace Korvane::CxClient {

void BattleScenePresentation::ShakeCamera(int intensity) {
    if (intensity < 0 || intensity > 2) return;
    CameraShake::Shake(static_cast<CameraShake::ShakeIntensity>(intensity));
}

void BattleScenePresentation::EndBattlePhase() {
    for (Battle::BattleCameraHandler* camera : engine_.FindObjectsOfType<Battle::BattleCameraHandler>()) {
        camera->EndBattlePhase();
    }
}

}  // namespace Korvane::CxClient
