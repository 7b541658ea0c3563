#pragma once
// The remote text sheet of the localization package, which the configuration loader refreshes when
// the downloaded configuration names a newer change of the texts. This client has no remote sheet:
// NullRemoteTextSource starts nothing, and the login never waits for a refresh.

#include <functional>
#include <string>

namespace Korvane::CxClient {

class IRemoteTextSource {
public:
    virtual ~IRemoteTextSource() = default;
    // Starts an import of the remote sheet. `onUpdated(receivedNewData, errorMessage)` runs once on
    // the main thread when it ends (an empty message on success), unless the import never ends.
    virtual void StartImport(bool forceUpdate, std::function<void(bool, const std::string&)> onUpdated) = 0;
};

class NullRemoteTextSource final : public IRemoteTextSource {
public:
    void StartImport(bool, std::function<void(bool, const std::string&)>) override {}
};

}  // namespace Korvane::CxClient
