#pragma once
// Opening a chest the server has granted: the chest of a trophy-road or battle-pass claim, the
// daily and weekly task chests, a paid slot or shop chest. The chest is queued first as an
// unconsumed reward of the record and then consumed by the shared command, which rolls it with
// the seed both sides know and credits the roll; a roll that fails leaves the chest queued, so
// the menu offers it again and nothing granted is lost.

#include "server/GameContent.h"
#include "shared/commands/CommandResponse.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/profile/RewardEntry.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxServer {

// The answer of the chest route: Successfull with the rolled rewards and the chest's type, or
// Failed (the chest then waits among the unconsumed rewards). The answer's record is the record
// after the call.
CxShared::GiveRewardsResponseOLD OpenGrantedChest(CxShared::PlayerProfile& profile,
                                                  const GameContent& content, CxShared::RewardEntry chest);

// Runs a shared command on the record with the content's configuration.
CxShared::CommandResponse RunSharedCommand(CxShared::PlayerProfile& profile, const GameContent& content,
                                           const char* name, const std::string& jsonContent);

}  // namespace Korvane::CxServer
