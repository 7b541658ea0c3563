#pragma once
// The built-in bot's emotes: which emote codes it may send on each condition of the battle, and the
// two emote maps it answers from (a player's emote is answered with a picture emote).

#include <random>
#include <string>

#include "client/app/data/SOMaps.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient::Battle::Emote {

// Random is never raised.
enum class BotCondition : int { BattleStart = 0, BattleWin = 1, BattleLose = 2, Random = 3 };
CX_ENUM(BotCondition, BattleStart, BattleWin, BattleLose, Random)

class SOBotEmotesMap : public SOMap<BotCondition, std::string> {
public:
    static constexpr std::string_view kAssetType = "SOBotEmotesMap";

    const SOMapTemplateString* emoteListText = nullptr;
    const SOMapTemplateString* emoteListImage = nullptr;

    // "emoteListText" and "emoteListImage": the names of the two emote maps.
    void Read(const nlohmann::json& fields) override;
    // Links the emote maps named in the file (done once the maps are loaded).
    void Resolve(Engine::DataAssetStore& store);

    // A uniformly chosen code of the picture map; empty when it has none.
    std::string RespondToEmote();
    // One of the codes listed for the condition, uniformly; empty when none is.
    std::string GetEmoteOnCondition(BotCondition condition);

private:
    std::string textName_, imageName_;
    std::minstd_rand random_{std::random_device{}()};  // only the look: never the battle's generator
};

}  // namespace Korvane::CxClient::Battle::Emote
