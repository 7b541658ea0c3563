#pragma once
// The factory screens as others reach them. `FactoryScreens` is what the response handlers call
// (install it with NetResHandler::SetServices, member `factoryScreens`): the mission-state reply
// goes to the live harbor tab, a harbor event to the open report, the market prices to the open
// price list. `IFactoryHost` is what a tab needs of the factory screen (the tutorial and the
// floating message); every tab, the card crafting one included, reaches it through FactoryHost().
// Main thread only.

#include "client/app/localization/LocalizedString.h"
#include "client/net/handlers/ResponseServices.h"
#include "shared/model/config/TutorialStep.h"

namespace Korvane::CxClient {

class FactoryScreens final : public IFactoryScreens {
public:
    // Hands the reply to the live harbor tab; nothing happens while it is hidden or absent.
    void UpdateAllMissionsRecieved(
        const std::vector<std::optional<CxShared::HarborShipMission>>& missions) override;
    // Adds the event to the open report screen; dropped when none is open.
    void HarborReportAddLine(const CxShared::HarborEventResponse& response) override;
    // Fills the open market price list; dropped when none is open.
    void MarketOnConfigRecieved(const CxShared::BourseConfigDTO& config) override;
};

class IFactoryHost {
public:
    virtual ~IFactoryHost() = default;
    virtual bool IsInTutorial() const = 0;
    // Whether the tutorial table has a current step (its index within the table).
    virtual bool HasCurrentStep() const = 0;
    virtual const CxShared::TutorialStep& GetCurrentStep() const = 0;
    virtual void MoveNext() = 0;
    virtual void ShowFloatingMessage(const Engine::LocalizedString& term) = 0;
};

// The live factory screen; null when there is none.
IFactoryHost* FactoryHost();

}  // namespace Korvane::CxClient
