/*
 * Builds the hand card's template in code and fills it for a given item. BuildTemplate creates the
 * nodes, stacks them by sorting order and hands the same renderers to both the HandCardView and
 * its camp component; Dress then sets class colour, title and portrait, and SetMana the cost and
 * the affordable look. The drawn sprites are made once and shared by all cards, so what differs
 * per card is set on its renderers and texts. The template's renderers and canvas sort in kLayer,
 * which AddSortingLayer registers.
 */
#include "client/battle_view/HandCardView.h"

#include <map>
#include <string>

#include "client/app/data/SpriteSource.h"
#include "client/battle_view/BarFill.h"
#include "client/battle_view/ItemComponent.h"
#include "engine/render/FullResolutionLayers.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient {

namespace {

// Pixels per world unit: the 150 x 190 face comes out 1.5 x 1.9 units large. The canvas scale of
// 0.01 in BuildTemplate matches it, so change both together.
constexpr float kPpu = 100;
constexpr int kFaceW = 150, kFaceH = 190;
// Sorting orders, back to front: the selection glow, face, portrait, recharge cover, texts, the
// selection frame.
constexpr int kGlowOrder = 59, kFaceOrder = 60, kPortraitOrder = 61, kCoverOrder = 62, kTextOrder = 63,
              kFrameOrder = 64;
// The portrait's place and size on the face (card pictures are 1.28 units wide).
constexpr Engine::Vec3 kPortraitAt{0, 0.2f, 0};
// 1.28 x 0.8 makes the portrait about 1.02 units wide, leaving roughly 0.24 on each side of the
// 1.5 unit face.
constexpr float kPortraitScale = 0.8f;

Engine::Color ClassColor(CxShared::ItemClass itemClass) {
    switch (itemClass) {
        case CxShared::ItemClass::Tower:
            return Engine::Color::Hex(0x3a6ea5ff);
        case CxShared::ItemClass::Weapon:
            return Engine::Color::Hex(0xa5493aff);
        case CxShared::ItemClass::System:
            return Engine::Color::Hex(0x3a9a7aff);
        case CxShared::ItemClass::Unit:
        case CxShared::ItemClass::TrainingCamp:
            return Engine::Color::Hex(0x8a5ab0ff);
        // Also the colour of a fresh template, which is built with class None until Dress is
        // called.
        default:
            return Engine::Color::Hex(0x5a6470ff);
    }
}

// One face sprite per class colour, drawn once per process.
Engine::SpritePtr Face(CxShared::ItemClass itemClass) {
    // Keyed by class and not by colour, so Unit and TrainingCamp get a sprite each although they
    // look alike. Cards share these sprites; dimming goes through the renderer's colour and leaves
    // them untouched.
    static std::map<int, Engine::SpritePtr> faces;
    auto& face = faces[static_cast<int>(itemClass)];
    if (!face) {
        const Engine::Color fill = ClassColor(itemClass);
        face = Engine::RenderSprite(
            kFaceW, kFaceH,
            [fill](Engine::ShapePainter& p) {
                p.RoundedRect({2, 2, kFaceW - 4.0f, kFaceH - 4.0f}, 14,
                              {fill, Engine::Color::Hex(0xf0e6c8ff), 3});
                // The cost's disc in the top left corner.
                p.Circle({23, 23}, 19, {Engine::Color::Hex(0x2a55c8ff), Engine::Color::Hex(0xf0e6c8ff), 2});
            },
            kPpu);
    }
    return face;
}

// The recharge cover: a dark veil over the whole face, its pivot on its left edge so that its
// fill node shrinks it toward the left.
Engine::SpritePtr Cover() {
    static const Engine::SpritePtr cover =
        Engine::RenderSprite(kFaceW, kFaceH,
                             [](Engine::ShapePainter& p) {
                                 p.RoundedRect({2, 2, kFaceW - 4.0f, kFaceH - 4.0f}, 14,
                                               {Engine::Color{0.05f, 0.07f, 0.1f, 0.6f}});
                             },
                             kPpu, {0, 0.5f});
    // The pivot only works together with the "Recharging" node, which BuildTemplate puts on the
    // face's left edge: at a fill of 0.5 the veil covers the left half.
    return cover;
}

// The selection's glow behind the card and its bright frame in front.
Engine::SpritePtr Glow() {
    // 24 pixels larger than the face in both directions, so 12 pixels of sprite reach past each
    // edge of the card that hides its middle.
    static const Engine::SpritePtr glow = Engine::RenderSprite(
        kFaceW + 24, kFaceH + 24,
        [](Engine::ShapePainter& p) {
            p.RoundedRect({2, 2, kFaceW + 20.0f, kFaceH + 20.0f}, 22, {Engine::Color{1, 0.9f, 0.45f, 0.55f}});
        },
        kPpu);
    return glow;
}
Engine::SpritePtr Frame() {
    static const Engine::SpritePtr frame = Engine::RenderSprite(
        kFaceW, kFaceH,
        [](Engine::ShapePainter& p) {
            // Four edges: a shape's outline paints its whole inside as well.
            const Engine::ShapeStyle edge{Engine::Color::Hex(0xffe680ff)};
            const float l = 4, t = 4, r = kFaceW - 4.0f, b = kFaceH - 4.0f;
            p.Line({l, t}, {r, t}, 5, edge);
            p.Line({r, t}, {r, b}, 5, edge);
            p.Line({r, b}, {l, b}, 5, edge);
            p.Line({l, b}, {l, t}, 5, edge);
        },
        kPpu);
    return frame;
}

Engine::GameObject& Child(Engine::GameObject& parent, const char* name, Engine::Vec3 at) {
    Engine::Ref<Engine::GameObject> o = parent.GetEngine().CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    return *o;
}

Engine::SpriteRenderer& SpriteChild(Engine::GameObject& parent, const char* name, Engine::Vec3 at,
                                    Engine::SpritePtr sprite, int order) {
    auto& r = Child(parent, name, at).AddComponent<Engine::SpriteRenderer>(std::move(sprite));
    r.SetSortingLayer(HandCardView::kLayer);
    r.SetSortingOrder(order);
    return r;
}

Engine::GameObject& CanvasChild(Engine::GameObject& canvas, const char* name, Engine::Vec2 at,
                                Engine::Vec2 size) {
    Engine::Ref<Engine::GameObject> o = canvas.GetEngine().CreateObject(name, &canvas);
    auto& rt = o->AddComponent<Engine::RectTransform>();
    // With both anchors at the centre, the position counts from the middle of the canvas and the
    // size delta is the full size of the child.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return *o;
}

}  // namespace

// May be called again to turn the card into another item, since it only overwrites what is shown.
// Each part is skipped when its reference is empty, and without the portrait map the old picture
// stays.
void HandCardView::Dress(CxShared::WeaponType kind, CxShared::ItemClass itemClass) {
    if (Engine::SpriteRenderer* r = face.Get())
        r->SetSprite(Face(itemClass));
    // The label gets a term to look up, not finished text, so the name follows the localization.
    if (Engine::LocalizedLabel* label = title.Get())
        label->SetTerm("Item/Item_Name_" + CxShared::EnumText(kind));
    if (CampComponent* view = camp.Get()) {
        view->setType(kind);
        view->setItemClass(itemClass);
        if (portraits != nullptr)
            view->SetSprite(UI::DefaultSprites().GetSprite(portraits->GetValue(kind)));
    }
}

void HandCardView::SetMana(int mana, int required) {
    // Mana equal to the cost is enough: 5 of 5 is affordable, 4 of 5 is dimmed.
    affordable_ = mana >= required;
    if (Engine::UiText* text = cost.Get())
        text->SetText(std::to_string(required));
    if (Engine::SpriteRenderer* r = face.Get())
        r->SetColor(affordable_ ? Engine::Color::White() : Engine::Color{0.55f, 0.55f, 0.55f, 1});
    // Called after the tint above because the camp component holds the same face renderer as its
    // CampBG; whatever it sets there comes last.
    if (CampComponent* view = camp.Get())
        view->SetMana(mana, required);
}

// Expects a bare root object. The face renderer has to exist before the camp is wired, which takes
// over both the renderer and its material.
void HandCardView::BuildTemplate(Engine::GameObject& root) {
    auto& view = root.AddComponent<HandCardView>();
    // Dress checks this for null, so a card can be built without the map and then shows no
    // portrait from it.
    view.portraits = root.GetEngine().DataAssets().Single<SOMapSpriteWeaponType>();
    auto& face = root.AddComponent<Engine::SpriteRenderer>(Face(CxShared::ItemClass::None));
    face.SetSortingLayer(kLayer);
    face.SetSortingOrder(kFaceOrder);
    view.face = &face;

    Engine::GameObject& glow = SpriteChild(root, "SelectionGlow", {}, Glow(), kGlowOrder).GetGameObject();
    glow.SetActive(false);
    Engine::SpriteRenderer& portrait = SpriteChild(root, "Portrait", kPortraitAt, nullptr, kPortraitOrder);
    portrait.GetTransform().SetLocalScale({kPortraitScale, kPortraitScale, 1});
    // -150 / 100 / 2 = -0.75, the left edge of the face. The BarFill sits on this node and the
    // veil on a child, so that scaling the node shrinks the veil toward that edge.
    Engine::GameObject& recharging = Child(root, "Recharging", {-kFaceW / kPpu / 2, 0, 0});
    recharging.AddComponent<BarFill>().SetFill(0);
    SpriteChild(recharging, "Cover", {}, Cover(), kCoverOrder);
    // Glow, cover and frame start switched off; the camp component below receives all three nodes
    // to show them.
    recharging.SetActive(false);
    Engine::GameObject& frame = SpriteChild(root, "SelectionFrame", {}, Frame(), kFrameOrder).GetGameObject();
    frame.SetActive(false);

    Engine::Ref<Engine::GameObject> canvasObject = root.GetEngine().CreateObject("Canvas", &root);
    // At this scale the 150 x 190 canvas covers the face exactly, so text positions can be read as
    // face pixels from its centre.
    canvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units per world unit
    canvasObject->AddComponent<Engine::RectTransform>().SetSizeDelta({float(kFaceW), float(kFaceH)});
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    canvas.SetSortingLayer(kLayer);
    canvas.SetSortingOrder(kTextOrder);

    // 56 high around -62, the title spans -90 to -34 and stays above the card's lower edge at -95.
    auto& title = CanvasChild(*canvasObject, "TxtName", {0, -62}, {140, 56}).AddComponent<Engine::UiText>();
    title.SetFontSize(20);
    title.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // The texts take no pointer hits, leaving those to the card itself.
    title.SetRaycastTarget(false);
    view.title = &title.GetGameObject().AddComponent<Engine::LocalizedLabel>();

    // Sits on the disc painted into the face: 75 - 52 = 23 from the left and 95 - 72 = 23 from the
    // top, the disc's centre. Move the two together.
    auto& cost = CanvasChild(*canvasObject, "TxtCost", {-52, 72}, {40, 40}).AddComponent<Engine::UiText>();
    cost.SetFontSize(26);
    cost.SetAlignment(Engine::TextAlignment::MiddleCenter);
    cost.SetRaycastTarget(false);
    view.cost = &cost;

    auto& camp = root.AddComponent<GeneralCampComponent>();
    camp.CampBG = &face;
    // One portrait renderer serves both camp fields, so a change through either shows on the same
    // picture.
    camp.CampIcon = &portrait;
    camp.portraitImage = &portrait;
    camp.RechargingImage = &recharging;
    camp.SelectionHighlightBG = &glow;
    camp.SelectionHighlightFG = &frame;
    camp._defaultMaterial = face.GetMaterial();
    view.camp = &camp;
    // The selection grows the card; the deselection plays it backwards.
    root.AddComponent<Engine::TweenSet>().Add(
        {kSelectTween, [](Engine::TweenManager& tweens, Engine::GameObject& card) {
             return tweens.Scale(card.GetTransform(), {kSelectedScale, kSelectedScale, 1}, 0.12f);
         }});
}

// Needed before cards are drawn, as the template names this layer on its renderers and canvas. The
// layer is also marked for full resolution.
void HandCardView::AddSortingLayer(Engine::SortingLayers& layers) {
    layers.Add(kLayer);
    Engine::FullResolutionLayers::Mark(kLayer);
}

HandCardView* HandCardOf(Engine::GameObject& card) {
    // Searches below the given object too, so a caller may pass a holder of the card; the result
    // has to be checked for null.
    return card.GetComponentInChildren<HandCardView>(true);
}

}  // namespace Korvane::CxClient
