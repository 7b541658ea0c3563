/*
 * Passes the battle scene's camera shake, the zoom-out at the battle's end and the bot's emotes on
 * to the components that play them. Plain integers come in and are range-checked before they
 * become enum values.
 */
#include "client/battle_view/BattleScenePresentation.h"

#include "client/battle_view/effects/CameraShake.h"
#include "client/battle_view/emotes/BattleEmoteHandler.h"
#include "client/battle_view/result/BattleCameraHandler.h"

namespace Korvane::CxClient {

void BattleScenePresentation::ShakeCamera(int intensity) {
    // Checked before the cast, which would turn a 3 into an enum value without a name.
    if (intensity < 0 || intensity > 2)
        return;
    CameraShake::Shake(static_cast<CameraShake::ShakeIntensity>(intensity));
}

void BattleScenePresentation::EndBattlePhase() {
    // With no handler in the scenes the loop does nothing.
    for (Battle::BattleCameraHandler* camera : engine_.FindObjectsOfType<Battle::BattleCameraHandler>()) {
        camera->EndBattlePhase();
    }
}

void BattleScenePresentation::SendEmoteOnCondition(int condition) {
    using Battle::Emote::BotCondition;
    if (condition < static_cast<int>(BotCondition::BattleStart) ||
        condition > static_cast<int>(BotCondition::BattleLose))
        return;
    for (Battle::Emote::BattleEmoteHandler* handler :
         engine_.FindObjectsOfType<Battle::Emote::BattleEmoteHandler>()) {
        handler->SendEmoteOnCondition(static_cast<BotCondition>(condition));
    }
}

}  // namespace Korvane::CxClient
