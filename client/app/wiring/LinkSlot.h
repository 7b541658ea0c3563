#pragma once
// A link a module reaches outside itself, installed by the composition root (client/main) through
// the module's one install function. Every slot of the program is listed from its construction, so
// the start-up check names each one still empty: a link the root forgets is a logged error and a
// failed headless run, never a button that silently does nothing. Main thread only.

#include <string>
#include <vector>

namespace Korvane::CxClient::Wiring {

class LinkSlotBase {
public:
    // `module` and `name` must outlive the slot (string literals).
    LinkSlotBase(const char* module, const char* name);
    LinkSlotBase(const LinkSlotBase&) = delete;
    LinkSlotBase& operator=(const LinkSlotBase&) = delete;
    virtual ~LinkSlotBase();

    virtual bool Installed() const = 0;
    // "module/name".
    std::string Name() const;

private:
    const char* module_;
    const char* name_;
};

// T is the link's interface (or a function type). The slot does not own what it points at: the
// composition root keeps it alive and installs null again before it goes.
template <class T>
class LinkSlot final : public LinkSlotBase {
public:
    using LinkSlotBase::LinkSlotBase;

    void Install(T* link) { link_ = link; }
    T* Get() const { return link_; }
    bool Installed() const override { return link_ != nullptr; }

private:
    T* link_ = nullptr;
};

// The names of every slot that exists and holds nothing, in declaration order.
std::vector<std::string> UninstalledLinks();

// Logs each uninstalled slot as an error ("Link not installed: module/name") through the client
// log and returns how many there were.
int ReportUninstalledLinks();

}  // namespace Korvane::CxClient::Wiring
