#pragma once
// The input of one command call: the record it changes, the read-only configuration it reads and
// the JSON text of its content.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {

struct GameParam;
struct PlayerProfile;
struct ShopItem;
struct StoreConfig;
struct TutorialSteps;

class CommandArgs {
public:
    explicit CommandArgs(std::string content) : content_(std::move(content)) {}

    // The caller fills these before the call; commands never replace them. Only Profile is changed,
    // in place (a daily deal the player buys lives in the record too). The shop catalogue is shared
    // by every player on a server, so it is read-only here.
    ::Korvane::CxShared::PlayerProfile* Profile = nullptr;
    const ::Korvane::CxShared::StoreConfig* StoreConfig = nullptr;
    const ::Korvane::CxShared::GameParam* GameParam = nullptr;
    const ::Korvane::CxShared::TutorialSteps* TutorialSteps = nullptr;

    const std::string& RawContent() const { return content_; }

    // A new T read from the content text; malformed text, and null where a record is expected,
    // raise the serializer's error.
    template <class T>
    T GetContent() const {
        if constexpr (Serialization::SerializableRecord<T>) {
            std::optional<T> content = Serialization::Serializer::FromJson<std::optional<T>>(content_);
            if (!content)
                throw Serialization::SerializationError("the command's content is null");
            return std::move(*content);
        } else {
            return Serialization::Serializer::FromJson<T>(content_);
        }
    }

    // The catalogue's entries in catalogue order, then the player's daily deals. The entries are
    // the originals, not copies.
    std::vector<const ShopItem*> GetAllShopItems() const;

    // The references, checked: a missing one is the caller's fault and raises RuleError.
    ::Korvane::CxShared::PlayerProfile& ProfileRef() const;
    const ::Korvane::CxShared::GameParam& GameParamRef() const;
    const ::Korvane::CxShared::TutorialSteps& TutorialStepsRef() const;

private:
    std::string content_;
};

}  // namespace Korvane::CxShared
