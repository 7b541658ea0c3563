/*
 * Removes an effect's whole object after one wait, whose length is read from TimeToDestruct as it
 * begins.
 */
#include "client/battle_view/effects/AutoDestructByTime.h"

namespace Korvane::CxClient {

Engine::Routine AutoDestructByTime::DestroyLater() {
    co_await Engine::WaitForSeconds{TimeToDestruct};
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace Korvane::CxClient
