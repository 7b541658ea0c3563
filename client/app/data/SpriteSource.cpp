/*
 * Resolves sprite references through one replaceable default source. Callers may pass their own
 * source to ShowSprite, while ChestArt uses the default every time.
 */
#include "client/app/data/SpriteSource.h"

#include "client/app/wiring/LinkSlot.h"
#include "engine/ui/Graphic.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient::UI {

namespace {
NullSpriteSource noPictures;
Wiring::LinkSlot<ISpriteSource> installed{"app", "default sprite source"};
}  // namespace

ISpriteSource& DefaultSprites() {
    ISpriteSource* source = installed.Get();
    // Falling back to the null source lets callers use the reference without a null check.
    return source ? *source : noPictures;
}

void SetDefaultSprites(ISpriteSource* source) {
    installed.Install(source);
}

void ShowSprite(Engine::UiImage* image, const SpriteReference& reference, ISpriteSource* source) {
    // An empty address leaves the image's present sprite in place instead of clearing it.
    if (image && !reference.address.empty())
        image->SetSprite(SpritesOr(source).GetSprite(reference));
}

Engine::SpritePtr ChestArt(CxShared::ChestType type) {
    if (type == CxShared::ChestType::None)
        return nullptr;
    // The enumerator's name becomes part of the file name, so renaming a chest type changes the
    // address; a value without a name yields null.
    for (const auto& member : CxShared::Serialization::EnumMembers<CxShared::ChestType>())
        if (member.value == type)
            return DefaultSprites().GetSprite(
                {"Assets/Sprites/Chests/" + std::string(member.name) + "_Closed.png"});
    return nullptr;
}

}  // namespace Korvane::CxClient::UI
