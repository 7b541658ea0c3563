#pragma once
// What the craft tab calls outside itself: the factory screen's floating message and the part
// list screen (not built yet; the null implementation does nothing). Main thread only.

#include "client/app/localization/LocalizedString.h"

namespace Korvane::CxClient {

class FactoryCraft;

class ICraftLinks {
public:
    virtual ~ICraftLinks() = default;
    virtual void ShowFloatingMessage(const Engine::LocalizedString& /*message*/) {}
    // Opens the part list with the tab as its handler.
    virtual void OpenSelectionPanel(FactoryCraft& /*tab*/) {}
};

}  // namespace Korvane::CxClient
