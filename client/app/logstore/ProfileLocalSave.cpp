/*
 * On loss of focus, turns the cached player record into JSON, packs it and overwrites the one file
 * named after the player's id. A duplicate component or a record without an id ends the save
 * silently, while an unusable id or a failed write is logged.
 */
#include "client/app/logstore/ProfileLocalSave.h"

#include "client/app/cache/KCache.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DataFolder.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/text/Encryption.h"

namespace Korvane::CxClient::LoginScene {

namespace {
constexpr std::size_t kMaxHidLength = 64;

bool IsPlainName(std::string_view text) {
    if (text.empty() || text.size() > kMaxHidLength)
        return false;
    // Fixed character ranges keep the locale out of the decision. An id such as "../a" fails at
    // its first dot, and one of 65 characters was already turned down by the length test.
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}
}  // namespace

std::string ProfileLocalSave::FileFor(std::string_view hid) {
    return IsPlainName(hid) ? "/Cx_" + std::string(hid) : std::string();
}

void ProfileLocalSave::Save() {
    if (_() != this)
        return;  // a copy on its way out
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    // No player id yet (the client stopped before its first login): there is nothing to keep.
    if (!profile || profile->hid.value_or("").empty())
        return;
    const std::string file = FileFor(profile->hid.value_or(""));
    if (file.empty()) {
        GetEngine().Log().Error("The local profile copy is not written: the player id is not a plain name");
        return;
    }
    Engine::DataFolder& folder = GetEngine().Data();
    const std::string packed = CxShared::Encryption::Encode(Utility::Cache::Detail::StoredJson(*profile));
    if (!folder.WriteText(file, packed))
        GetEngine().Log().Error("The local profile copy could not be written: " + folder.LastError());
}

void ProfileLocalSave::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus)
        Save();
}

}  // namespace Korvane::CxClient::LoginScene
