/*
 * Waits up to a tenth of a second, then switches state and clip together; until then CurrentState
 * gives the old look.
 */
#include "client/factory/harbor/HarborReportShip.h"

namespace Korvane::CxClient {

Engine::Routine HarborReportShip::Play(State next, std::string clip, bool sound) {
    co_await Engine::WaitForSeconds{static_cast<float>(rnd.NextDouble() / 10)};
    state = next;
    if (animator)
        animator->Play(clip);
    if (sound && audio)
        audio->Play();
}

}  // namespace Korvane::CxClient
