#pragma once
// What the harbor, craft and card-craft tabs call outside themselves, for the real factory screen:
// the floating message of the live factory, the screens the tabs open from their templates (island
// choice, report, part list, part preview), and the mission-state poll through the request sender.

#include "client/factory/craft/CraftLinks.h"
#include "client/factory/crafting/CardCraftLinks.h"
#include "client/factory/harbor/HarborLinks.h"

namespace Korvane::CxClient {

class FactoryScreenLinks final : public IHarborLinks, public ICraftLinks, public ICardCraftLinks {
public:
    void ShowFloatingMessage(const Engine::LocalizedString& message) override;
    void OpenIslandSelection(FactoryHarbor& harbor, int index) override;
    void OpenShipReport(FactoryHarbor& harbor, const CxShared::IslandConfig* island, int index) override;
    void SendMissionStatesRequest() override;
    void OpenSelectionPanel(FactoryCraft& tab) override;
    void OpenPartPreview(FactoryCards& tab, const TemplateReference& preview,
                         CxShared::PartType part) override;
};

}  // namespace Korvane::CxClient
