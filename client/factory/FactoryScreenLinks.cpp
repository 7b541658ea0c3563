/*
 * Carries out what the factory's tabs ask of the outside. The four opening calls share one path:
 * load the template at the address given, open a copy, take its component of the wanted type, then
 * hand that its data. No state is kept here, and a step that finds nothing ends the call quietly.
 */
#include "client/factory/FactoryScreenLinks.h"

#include "client/factory/FactoryScreens.h"
#include "client/factory/craft/FactoryCraft.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/factory/crafting/FactoryCards.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborIslandSelection.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/net/NetReqHandler.h"
#include "client/ui/screens/UIComponent.h"
#include "shared/net/records/HarborRecords.h"

namespace Korvane::CxClient {

namespace {

// A fresh copy of the screen template at the address, or null.
template <class T>
T* Open(Engine::GameEngine& engine, const TemplateReference& screen) {
    // An unset address and a failed load both come back as null, which is why the callers below
    // test the result before handing it data.
    if (screen.address.empty())
        return nullptr;
    UIComponent* templ = UIComponent::LoadTemplate(engine, screen.address);
    return templ ? templ->OpenAndGet<T>() : nullptr;
}

}  // namespace

void FactoryScreenLinks::ShowFloatingMessage(const Engine::LocalizedString& message) {
    if (IFactoryHost* factory = FactoryHost())
        factory->ShowFloatingMessage(message);
}

void FactoryScreenLinks::OpenIslandSelection(FactoryHarbor& harbor, int index) {
    if (auto* islands =
            Open<FactoryHarborIslandSelectionPanel>(harbor.GetEngine(), harbor.islandSelectionMenu))
        islands->setData(harbor, index);
}

void FactoryScreenLinks::OpenShipReport(FactoryHarbor& harbor, const CxShared::IslandConfig* island,
                                        int index) {
    if (auto* report = Open<FactoryHarborReportPanel>(harbor.GetEngine(), harbor.shipReportMenu))
        report->SetData(harbor, island, index);
}

void FactoryScreenLinks::SendMissionStatesRequest() {
    // The reply is not awaited here; it reaches the harbor tab through
    // FactoryScreens::UpdateAllMissionsRecieved.
    NetReqHandler::sendRequestToServer(CxShared::HarborUpdateMissionStatesRequest{},
                                       CxShared::ServerRoutes::HarborUpdateMissionStates);
}

void FactoryScreenLinks::OpenSelectionPanel(FactoryCraft& tab) {
    if (auto* panel = Open<FactoryCraftSelectionPanel>(tab.GetEngine(), tab.selectionPanel))
        panel->SetHandler(tab);
}

// Opens the same panel class as the craft amount choice, but uses the tab just for its engine: the
// panel gets a part and no handler.
void FactoryScreenLinks::OpenPartPreview(FactoryCards& tab, const TemplateReference& preview,
                                         CxShared::PartType part) {
    if (auto* panel = Open<FactoryCraftSelectionVerifyPanel>(tab.GetEngine(), preview))
        panel->SetData(CxShared::Part{part, 0});
}

}  // namespace Korvane::CxClient
