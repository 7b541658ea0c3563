#include "client/collection/card/PrizeCardView.h"

#include <algorithm>
#include <cmath>

#include "client/app/data/SOMaps.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::UI::Card {

namespace {

using TemplateParts::Fill;

// Below this height (canvas units) a name would not be readable: the face shows no name.
constexpr float kMinNamedHeight = 80;
// The band holds two lines of the name, so a long name ("Rocket Launcher") wraps inside it.
constexpr float kNameBandShare = 0.3f;

template <class T>
const T* Map(Engine::GameEngine& engine) {
    return engine.DataAssets().Single<T>();
}

// A child covering the shares [min, max] of the parent's rectangle, so it follows the card's size.
Engine::GameObject& Area(Engine::GameObject& parent, const char* name, Engine::Vec2 min, Engine::Vec2 max) {
    Engine::GameObject& area = Fill(parent, name);
    area.GetComponent<Engine::RectTransform>()->SetAnchors(min, max);
    return area;
}

// A picture that lets taps through to the button of the object around the card.
Engine::UiImage& Picture(Engine::GameObject& parent, const char* name, Engine::Vec2 min, Engine::Vec2 max,
                         Engine::Color colour) {
    auto& image = Area(parent, name, min, max).AddComponent<Engine::UiImage>();
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

void DressPrizeCardView(Engine::GameObject& cardObject) {
    if (cardObject.GetComponent<IPrizeCardView>())
        return;
    Engine::GameEngine& engine = cardObject.GetEngine();
    auto* rect = cardObject.GetComponent<Engine::RectTransform>();
    if (!rect)
        rect = &cardObject.AddComponent<Engine::RectTransform>();
    const float height = rect->SizeDelta().y;
    const bool named = height >= kMinNamedHeight;
    const float portraitBottom = named ? kNameBandShare + 0.02f : 0.05f;

    auto& view = cardObject.AddComponent<PrizeCardView>();
    // The frame is the face's backdrop, the portrait sits inside it.
    view.imageFrame = &Picture(cardObject, "Frame", {0, 0}, {1, 1}, Engine::Color::White());
    view.hasFrame = true;
    view.imagePortrait =
        &Picture(cardObject, "Portrait", {0.06f, portraitBottom}, {0.94f, 0.96f}, Engine::Color::White());
    view.mapPortrait = Map<SOMapSpriteWeaponType>(engine);
    view.mapFrame = Map<SOMapSpriteRarity>(engine);
    view.mapItemNames = Map<SOMapLocalizeWeaponType>(engine);
    if (named) {
        Engine::UiImage& band =
            Picture(cardObject, "NameBand", {0, 0}, {1, kNameBandShare}, Engine::Color::Hex(0x10202cd9));
        Engine::GameObject& nameObject = Fill(band.GetGameObject(), "Name");
        auto& text = nameObject.AddComponent<Engine::UiText>();
        text.SetFontSize(std::max(10, static_cast<int>(std::lround(height * 0.1f))));
        text.SetAlignment(Engine::TextAlignment::MiddleCenter);
        text.SetRaycastTarget(false);
        view.textItemName = &nameObject.AddComponent<Engine::LocalizedLabel>();
        view.hasName = true;
    }
}

}  // namespace Korvane::CxClient::UI::Card
