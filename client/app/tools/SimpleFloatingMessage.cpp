/*
 * Looks up the floating message on demand and keeps the reference, so a later call searches again
 * only while it is empty.
 */
#include "client/app/tools/SimpleFloatingMessage.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Tools {

void SimpleFloatingMessageCaller::ShowSpecificMassage(const Engine::LocalizedString& msg) {
    if (!floatingMessage)
        floatingMessage = GetEngine().FindObjectOfType<SimpleFloatingMessage>();
    if (SimpleFloatingMessage* target = floatingMessage.Get())
        target->Show(msg, speed);
}

}  // namespace Korvane::CxClient::Tools
