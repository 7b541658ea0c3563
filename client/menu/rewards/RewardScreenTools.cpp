/*
 * Empties a parent object by destroying its children at once; a null parent is ignored.
 */
#include "client/menu/rewards/RewardScreenTools.h"

namespace Korvane::CxClient::RewardScreenTools {

void DestroyChildren(Engine::GameObject* parent) {
    if (!parent)
        return;
    // The loop ends only because each destruction lowers the child count immediately; a deferred
    // one would keep it running.
    while (parent->ChildCount() > 0)
        parent->GetEngine().DestroyImmediate(&parent->ChildAt(parent->ChildCount() - 1));
}

}  // namespace Korvane::CxClient::RewardScreenTools
