#include "client/app/wiring/LinkSlot.h"

#include <algorithm>

#include "client/app/Logging.h"

namespace Korvane::CxClient::Wiring {

namespace {
// Slots are mostly namespace-scope objects of several libraries: the list is made on first use,
// so it exists before the first of them and outlives the last.
std::vector<const LinkSlotBase*>& Slots() {
    static std::vector<const LinkSlotBase*> slots;
    return slots;
}
}  // namespace

LinkSlotBase::LinkSlotBase(const char* module, const char* name) : module_(module), name_(name) {
    Slots().push_back(this);
}

LinkSlotBase::~LinkSlotBase() {
    std::vector<const LinkSlotBase*>& slots = Slots();
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

std::string LinkSlotBase::Name() const {
    return std::string(module_) + "/" + name_;
}

std::vector<std::string> UninstalledLinks() {
    std::vector<std::string> names;
    for (const LinkSlotBase* slot : Slots())
        if (!slot->Installed())
            names.push_back(slot->Name());
    return names;
}

int ReportUninstalledLinks() {
    const std::vector<std::string> missing = UninstalledLinks();
    for (const std::string& name : missing)
        Utility::Log::Error("Link not installed: " + name, "Wiring");
    return static_cast<int>(missing.size());
}

}  // namespace Korvane::CxClient::Wiring
