#include "shared/rules/ProfileTextRules.h"

#include "shared/text/Utf8.h"

namespace Korvane::CxShared::ProfileTextRules {

bool IsAcceptableBio(std::string_view bio) {
    return bio.size() <= kMaxBioBytes && Utf8::IsValid(bio);
}

}  // namespace Korvane::CxShared::ProfileTextRules
