#pragma once

#include <string>
#include <string_view>

#include "client/app/Singletons.h"

namespace Korvane::CxClient::LoginScene {

// Writes a packed (Encryption) copy of the cached player record to "/Cx_" + hid in the data folder
// whenever the application loses focus. Nothing in the client reads it back; like the stored cache
// entry it leaves out the credentials of linked accounts.
class ProfileLocalSave : public Utility::Singleton::SingletonPersistantExistingComponent<ProfileLocalSave> {
public:
    // "/Cx_" + hid; empty for a hid that is not a plain name (letters, digits, '-' and '_'), which
    // must never become part of a path.
    static std::string FileFor(std::string_view hid);
    void Save();

protected:
    void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace Korvane::CxClient::LoginScene
