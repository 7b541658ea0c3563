/*
 * Checks a profile's bio and avatar id without changing anything.
 */
#include "shared/rules/ProfileTextRules.h"

#include <algorithm>

#include "shared/model/config/GameParam.h"
#include "shared/text/Utf8.h"

namespace Korvane::CxShared::ProfileTextRules {

bool IsAcceptableBio(std::string_view bio) {
    // The cheap length test comes first, so at most kMaxBioBytes are ever scanned for validity.
    return bio.size() <= kMaxBioBytes && Utf8::IsValid(bio);
}

bool IsListedAvatar(const GameParam& param, std::string_view avatarId) {
    return param.avatarIds &&
           std::find(param.avatarIds->begin(), param.avatarIds->end(), avatarId) != param.avatarIds->end();
}

}  // namespace Korvane::CxShared::ProfileTextRules
