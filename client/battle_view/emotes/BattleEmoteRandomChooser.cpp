/*
 * Picks one variant at random when shown and keeps everything hidden until then.
 */
#include "client/battle_view/emotes/BattleEmoteRandomChooser.h"

namespace Korvane::CxClient::Battle::Emote {

void BattleEmoteRandomChooser::Awake() {
    // If Show came first, hiding now would undo its choice.
    if (_showing || !objectsParent)
        return;
    for (std::size_t i = 0; i < objectsParent->ChildCount(); ++i)
        objectsParent->ChildAt(i).SetActive(false);
    objectsParent->SetActive(false);
}

void BattleEmoteRandomChooser::Show() {
    if (preview)
        preview->SetActive(false);
    if (objectsParent && objectsParent->ChildCount() > 0) {
        // The upper bound is inclusive, hence the minus one; the check for children keeps it from
        // wrapping at zero.
        std::uniform_int_distribution<std::size_t> pick(0, objectsParent->ChildCount() - 1);
        objectsParent->ChildAt(pick(random_)).SetActive(true);
        objectsParent->SetActive(true);
    }
    _showing = true;
}

}  // namespace Korvane::CxClient::Battle::Emote
