/*
 * Picks the bot's emote codes at random, either from its own list of conditions or from the linked
 * picture map. Read keeps just the names of the two maps and Resolve turns them into pointers, so
 * both have to run, in that order, before RespondToEmote can return anything but an empty code.
 */
#include "client/battle_view/emotes/SOBotEmotesMap.h"

#include <vector>

#include "engine/assets/DataAssetStore.h"

namespace Korvane::CxClient::Battle::Emote {

void SOBotEmotesMap::Read(const nlohmann::json& fields) {
    SOMap<BotCondition, std::string>::Read(fields);
    textName_ = fields.value("emoteListText", std::string());
    imageName_ = fields.value("emoteListImage", std::string());
}

void SOBotEmotesMap::Resolve(Engine::DataAssetStore& store) {
    if (!textName_.empty())
        emoteListText = store.Get<SOMapTemplateString>(textName_);
    if (!imageName_.empty())
        emoteListImage = store.Get<SOMapTemplateString>(imageName_);
}

std::string SOBotEmotesMap::RespondToEmote() {
    if (emoteListImage == nullptr || emoteListImage->Map().empty())
        return {};
    std::uniform_int_distribution<std::size_t> pick(0, emoteListImage->Map().size() - 1);
    return emoteListImage->Map()[pick(random_)].Key;
}

std::string SOBotEmotesMap::GetEmoteOnCondition(BotCondition condition) {
    std::vector<const std::string*> codes;
    for (const Entry& entry : _map) {
        if (entry.Key == condition)
            codes.push_back(&entry.Value);
    }
    if (codes.empty())
        return {};
    // The bounds are inclusive, hence the size minus one, which would wrap around for an empty
    // list. A code listed twice for the condition is twice as likely.
    std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
    return *codes[pick(random_)];
}

}  // namespace Korvane::CxClient::Battle::Emote
