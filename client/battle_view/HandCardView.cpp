#include "client/battle_view/HandCardView.h"

#include <map>
#include <string>

#include "shared/rules/EnumText.h"

namespace Korvane::CxClient {

namespace {

constexpr float kPpu = 100;
constexpr int kFaceW = 150, kFaceH = 190;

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
        default:
            return Engine::Color::Hex(0x5a6470ff);
    }
}

// One face sprite per class colour, drawn once per process.
Engine::SpritePtr Face(CxShared::ItemClass itemClass) {
    static std::map<int, Engine::SpritePtr> faces;
    auto& face = faces[static_cast<int>(itemClass)];
    if (!face) {
        const Engine::Color fill = ClassColor(itemClass);
        face = Engine::RenderSprite(
            kFaceW, kFaceH,
            [fill](Engine::ShapePainter& p) {
                p.RoundedRect({2, 2, kFaceW - 4.0f, kFaceH - 4.0f}, 14,
                              {fill, Engine::Color::Hex(0xf0e6c8ff), 3});
            },
            kPpu);
    }
    return face;
}

Engine::GameObject& CanvasChild(Engine::GameObject& canvas, const char* name, Engine::Vec2 at,
                                Engine::Vec2 size) {
    Engine::Ref<Engine::GameObject> o = canvas.GetEngine().CreateObject(name, &canvas);
    auto& rt = o->AddComponent<Engine::RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return *o;
}

}  // namespace

void HandCardView::Dress(CxShared::WeaponType kind, CxShared::ItemClass itemClass) {
    if (Engine::SpriteRenderer* r = face.Get())
        r->SetSprite(Face(itemClass));
    if (Engine::LocalizedLabel* label = title.Get())
        label->SetTerm("Item/Item_Name_" + CxShared::EnumText(kind));
}

void HandCardView::SetMana(int mana, int required) {
    affordable_ = mana >= required;
    if (Engine::UiText* text = cost.Get())
        text->SetText(std::to_string(required));
    if (Engine::SpriteRenderer* r = face.Get())
        r->SetColor(affordable_ ? Engine::Color::White() : Engine::Color{0.55f, 0.55f, 0.55f, 1});
}

void HandCardView::BuildTemplate(Engine::GameObject& root) {
    auto& view = root.AddComponent<HandCardView>();
    auto& face = root.AddComponent<Engine::SpriteRenderer>(Face(CxShared::ItemClass::None));
    face.SetSortingOrder(60);
    view.face = &face;

    Engine::Ref<Engine::GameObject> canvasObject = root.GetEngine().CreateObject("Canvas", &root);
    canvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units per world unit
    canvasObject->AddComponent<Engine::RectTransform>().SetSizeDelta({float(kFaceW), float(kFaceH)});
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    canvas.SetSortingOrder(61);

    auto& title = CanvasChild(*canvasObject, "TxtName", {0, 10}, {140, 80}).AddComponent<Engine::UiText>();
    title.SetFontSize(22);
    title.SetAlignment(Engine::TextAlignment::MiddleCenter);
    title.SetRaycastTarget(false);
    view.title = &title.GetGameObject().AddComponent<Engine::LocalizedLabel>();

    auto& cost = CanvasChild(*canvasObject, "TxtCost", {-52, 72}, {40, 40}).AddComponent<Engine::UiText>();
    cost.SetFontSize(26);
    cost.SetAlignment(Engine::TextAlignment::MiddleCenter);
    cost.SetRaycastTarget(false);
    view.cost = &cost;
}

HandCardView* HandCardOf(Engine::GameObject& card) {
    return card.GetComponentInChildren<HandCardView>(true);
}

}  // namespace Korvane::CxClient
