/*
 * Supplies what stands behind the board's outward links when no real service is plugged in. Orders
 * from the base sender go into the running offline battle's own event list, and unset links are
 * filled so that callers can use a resolved set without null checks.
 */
#include "client/battle/BoardLinks.h"

#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/TimeModule.h"

namespace Korvane::CxClient {

void IBoardNetwork::sendEventRequestToServer(BattleEvent e) {
    // Without a connection only an offline battle can take the order.
    if (BattleState::TryCurrent() == nullptr || !GeneralConfig::isOfflineMode()) {
        LogBattle(LogLevel::Error, "Board", "an order with no connection to send it was dropped");
        return;
    }
    // The event is a by-value copy, so this stamp leaves the caller's event untouched.
    e.tm = TimeModule::currentTime();
    EventHandler::addRelayedEvent(e);
}

BoardLinks BoardLinks::Resolved() const {
    // Function-local statics are built on the first call and last until program exit, so they
    // outlive the returned set.
    static IBoardView nullView;
    static IBoardPresentation nullPresentation;
    static IBoardNetwork localNetwork;
    static IBoardTutorial nullTutorial;
    static IBoardTutorialUi nullTutorialUi;
    static IBoardHost nullHost;
    BoardLinks l = *this;
    if (l.view == nullptr)
        l.view = &nullView;
    if (l.presentation == nullptr)
        l.presentation = &nullPresentation;
    if (l.network == nullptr)
        l.network = &localNetwork;
    if (l.tutorial == nullptr)
        l.tutorial = &nullTutorial;
    if (l.tutorialUi == nullptr)
        l.tutorialUi = &nullTutorialUi;
    if (l.host == nullptr)
        l.host = &nullHost;
    return l;
}

}  // namespace Korvane::CxClient
