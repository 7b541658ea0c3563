/*
 * Holds the table that maps command names to functions and runs an entry as all or nothing on the
 * player record. A caller looks an entry up by name and then calls Run, which copies the record,
 * calls the function and puts the copy back unless the command succeeded. Neither the lookup nor
 * Run reads AcceptedFromClient, so code acting on a client's report has to check that flag before
 * it calls Run.
 */
#include "shared/commands/CommandExecutionMap.h"

#include <array>

#include "shared/commands/DailyTaskCommands.h"
#include "shared/commands/DeckCommands.h"
#include "shared/commands/FactoryCommands.h"
#include "shared/commands/ProfileCommands.h"
#include "shared/commands/RewardCommands.h"
#include "shared/commands/ShopCommands.h"
#include "shared/commands/TournamentCommands.h"
#include "shared/commands/TutorialCommands.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {
namespace {

constexpr bool FromClient = true;
constexpr bool ServerOnly = false;

// The array takes its length from the rows, and their order is the order Map returns. The table
// lives for the whole program, so spans and entry pointers handed out stay valid.
constexpr std::array kCommands{
    CommandEntry{"SetTheTaskAsDone", &DailyTaskCommand::SetTheTaskAsDone, FromClient},
    CommandEntry{"UpdateDeck", &DeckCommand::UpdateDeck, FromClient},
    CommandEntry{"UpdateDeckIndex", &DeckCommand::UpdateDeckIndex, FromClient},
    CommandEntry{"UpgradeCard", &DeckCommand::UpgradeCard, FromClient},
    CommandEntry{"UpdateName", &PlayerProfileCommand::UpdateName, FromClient},
    CommandEntry{"UpdateBio", &PlayerProfileCommand::UpdateBio, FromClient},
    CommandEntry{"UpdateAvatar", &PlayerProfileCommand::UpdateAvatar, FromClient},
    CommandEntry{"RestartTournament", &TournamentCommand::RestartTournament, FromClient},
    CommandEntry{"UpdateTutorialStep", &TutorialCommand::UpdateTutorialStep, FromClient},
    // Grants a shop package without payment: the purchase command calls it after paying.
    CommandEntry{"AddRewardToProfile", &RewardCommand::AddRewardToProfile, ServerOnly},
    CommandEntry{"AddTrophyRoadRewardToProfile", &RewardCommand::AddTrophyRoadRewardToProfile, FromClient},
    CommandEntry{"AddTrophyRoadRewardToProfileAndConsume",
                 &RewardCommand::AddTrophyRoadRewardToProfileAndConsume, FromClient},
    CommandEntry{"AddBattlePassRewardToProfile", &RewardCommand::AddBattlePassRewardToProfile, FromClient},
    CommandEntry{"AddBattlePassRewardToProfileAndConsume",
                 &RewardCommand::AddBattlePassRewardToProfileAndConsume, FromClient},
    CommandEntry{"AddDailyTaskRewardToProfile", &RewardCommand::AddDailyTaskRewardToProfile, FromClient},
    CommandEntry{"ConsumeReward", &RewardCommand::ConsumeReward, FromClient},
    CommandEntry{"PurchaseByInGameCurrencyAndAddReward", &ShopCommand::PurchaseByInGameCurrencyAndAddReward,
                 FromClient},
    CommandEntry{"MissionReturn", &FactoryCommand::MissionReturn, FromClient},
    CommandEntry{"MissionRecoverShip", &FactoryCommand::MissionRecoverShip, FromClient},
    CommandEntry{"MissionPrepareSkip", &FactoryCommand::MissionPrepareSkip, FromClient},
    CommandEntry{"MissionFailure", &FactoryCommand::MissionFailure, FromClient},
    CommandEntry{"MissionClaimResources", &FactoryCommand::MissionClaimResources, FromClient},
    CommandEntry{"UnlockShip", &FactoryCommand::UnlockShip, FromClient},
    CommandEntry{"UnlockCraftLine", &FactoryCommand::UnlockCraftLine, FromClient},
    CommandEntry{"SkipCraftTime", &FactoryCommand::SkipCraftTime, FromClient},
    CommandEntry{"ClaimCraftedPart", &FactoryCommand::ClaimCraftedPart, FromClient},
    CommandEntry{"StartCraftPart", &FactoryCommand::StartCraftPart, FromClient},
    CommandEntry{"CraftCard", &FactoryCommand::CraftCard, FromClient},
    CommandEntry{"DispatchShip", &FactoryCommand::DispatchShip, FromClient},
};

// A second command under a name already taken would make lookups ambiguous; refuse it at build time.
constexpr bool NamesAreUnique() {
    // Compares each pair once by starting j just after i; 29 rows make 406 comparisons, all done
    // by the compiler.
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        for (std::size_t j = i + 1; j < kCommands.size(); ++j) {
            if (kCommands[i].Name == kCommands[j].Name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NamesAreUnique(), "two commands are registered under one name");
// Adding or removing a row breaks the build until this count is changed too, so the set of
// commands cannot change unnoticed.
static_assert(kCommands.size() == 29);

}  // namespace

CommandResponse CommandEntry::Run(const CommandArgs& args) const {
    PlayerProfile& profile = args.ProfileRef();
    // The copy has to be taken before the function runs, since commands change the record in
    // place. It is also made outside the try block: if ProfileRef raises RuleError for a null
    // Profile, or the copy itself fails, nothing has changed yet and there is nothing to restore.
    PlayerProfile before = profile;
    try {
        CommandResponse response = Function(args);
        // A command may report failure by status after it has already changed something, so any
        // other status undoes its changes as an exception does. The response is still returned,
        // and the caller can read the reason from it.
        if (response.Status != CommandStatusCode::Succeeded) {
            profile = std::move(before);
        }
        return response;
    } catch (...) {
        // The old contents are moved back into the same object, so args.Profile still points at
        // the record. Pointers into its lists, such as those to daily deals, should not be kept
        // across a failed run.
        profile = std::move(before);
        // A bare throw passes on the original exception with its own type, so callers can still
        // tell a RuleError from a serialization error.
        throw;
    }
}

std::span<const CommandEntry> CommandExecutionMap::Map() {
    return kCommands;
}

// A linear scan is enough for a table this small. The match is exact and case-sensitive, and an
// unknown name gives null, for callers that treat it as an ordinary outcome; GetCommand builds on
// this and raises CommandNotFound instead.
const CommandEntry* CommandExecutionMap::FindCommand(std::string_view name) noexcept {
    for (const CommandEntry& entry : kCommands) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const CommandEntry& CommandExecutionMap::GetCommand(std::string_view name) {
    if (const CommandEntry* entry = FindCommand(name)) {
        return *entry;
    }
    throw CommandNotFound(name);
}

}  // namespace Korvane::CxShared
