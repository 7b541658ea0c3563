/*
 * Keeps the registry of shop widgets that a finished purchase is matched against, and works out
 * where the scroll view must stand to show a section. Widgets enter through AddItem and
 * PackagePurchased searches that same list, so a widget that was not added gets no update.
 * ScrollToItem waits for the layout, asks SectionPosition for a target and hands the movement to a
 * tween.
 */
#include "client/collection/shop/ShopView.h"

#include <cmath>

#include "client/collection/shop/ShopItems.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::RewardType;
using CxShared::UXStoreGroupEnum;

void ShopView::AddItem(ShopUIItemBase* item) {
    if (!item)
        return;
    for (const auto& known : _items)
        if (known.Get() == item)
            return;  // a pack filled again stays registered once
    _items.emplace_back(item);
}

// Without a matching widget the method returns before the second loop, so the gem offers then stay
// as they are.
void ShopView::PackagePurchased(const CxShared::ShopItem& data) {
    ShopUIItemBase* bought = nullptr;
    for (const auto& item : _items) {
        if (item && item->PackageType == data.PackageType.value_or(std::string())) {
            bought = item.Get();
            break;
        }
    }
    if (!bought)
        return;
    bought->Purchased();
    // Any purchase ends the first-purchase bonus of the gem packs.
    for (const auto& item : _items) {
        auto* pack = dynamic_cast<ShopUIItemCurrency*>(item.Get());
        if (!pack)
            continue;
        const CxShared::RewardEntry* first = FirstReward(pack->Data);
        if (!first || first->RewardType != RewardType::Gem)
            continue;
        if (auto* offer = pack->GetGameObject().GetComponent<ShopUIGemFirstPurchaseOffer>())
            offer->PurchasedHideIt();
    }
}

std::optional<float> ShopView::SectionPosition(UXStoreGroupEnum target) const {
    const Engine::RectTransform* section = nullptr;
    bool found = false;
    for (const auto& pair : sections) {
        if (pair.Item1 == target) {
            section = pair.Item2.Get();
            found = true;
            break;
        }
    }
    Engine::ScrollRect* view = scroll.Get();
    Engine::RectTransform* content = view ? view->Content() : nullptr;
    if (!found || !section || !content)
        return std::nullopt;
    const Engine::Transform& c = content->GetGameObject().GetTransform();
    const std::size_t count = c.ChildCount();
    if (count == 0)
        return std::nullopt;
    // The last child is the fallback: with no active child both ends are the same row, and the
    // zero distance below gives none.
    const Engine::Transform* first = c.GetChild(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (c.GetChild(i)->GetGameObject().ActiveSelf()) {
            first = c.GetChild(i);
            break;
        }
    }
    const Engine::Transform* last = c.GetChild(count - 1);
    const float d = last->LocalPosition().y - first->LocalPosition().y;
    if (d == 0.0f)
        return std::nullopt;  // a single row of content: nothing to scroll
    // The section's top edge. With y -500, height 200 and pivot 0.5 it is -400; if the first
    // active row and the last row lie 2000 apart, the result is 1 - 400/2000 = 0.8.
    const float offsetMaxY =
        section->AnchoredPosition().y + section->SizeDelta().y * (1.0f - section->Pivot().y);
    return 1.0f - std::fabs(offsetMaxY / d);
}

Engine::Routine ShopView::ScrollToItem(UXStoreGroupEnum target) {
    if (target == UXStoreGroupEnum::None)
        co_return;
    // The view can be destroyed during the two waits, so it is reached through a reference that is
    // tested afterwards.
    Engine::Ref<ShopView> self(this);
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};
    if (!self)
        co_return;
    const std::optional<float> v = self->SectionPosition(target);
    Engine::Presentation* presentation = Engine::Presentation::Of(self->GetEngine());
    if (!v || !presentation)
        co_return;
    // The tween runs on after this routine ends, so its callbacks hold their own reference to the
    // scroll view and test it at each call.
    Engine::Ref<Engine::ScrollRect> view = self->scroll;
    presentation->Tweens().Value([view] { return view ? view->NormalizedPosition().y : 0.0f; },
                                 [view](float y) {
                                     if (view)
                                         view->SetNormalizedPosition({view->NormalizedPosition().x, y});
                                 },
                                 *v, kScrollSeconds);
}

}  // namespace Korvane::CxClient::UI::Shop
