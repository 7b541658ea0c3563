/*
 * Replaces the profile's optional bio or avatar id with the command's content. Each value is
 * checked before the assignment, so a refused one leaves the stored text as it was.
 */
#include "shared/commands/ProfileCommands.h"

#include <optional>
#include <string>

#include "shared/commands/CommandSupport.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/ProfileTextRules.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

CommandResponse PlayerProfileCommand::UpdateName(const CommandArgs&) {
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse PlayerProfileCommand::UpdateBio(const CommandArgs& args) {
    std::optional<std::string> bio = args.GetContent<std::optional<std::string>>();
    // Null content skips the check and clears the stored bio, while an empty string still counts
    // as a value and goes through the rule.
    if (bio && !ProfileTextRules::IsAcceptableBio(*bio))
        return Respond(CommandStatusCode::Invalid);
    args.ProfileRef().bio = std::move(bio);
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse PlayerProfileCommand::UpdateAvatar(const CommandArgs& args) {
    std::optional<std::string> avatarId = args.GetContent<std::optional<std::string>>();
    // An id becomes a sprite address and a file name on the other side: only listed ones.
    if (avatarId && !ProfileTextRules::IsListedAvatar(args.GameParamRef(), *avatarId))
        return Respond(CommandStatusCode::Invalid);
    // Reached with a listed id or with null, which removes the current avatar.
    args.ProfileRef().avatarId = std::move(avatarId);
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
