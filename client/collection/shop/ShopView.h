#pragma once
// The shop screen: one scroll view of sections by store group, and the registry of every
// sellable widget on it, through which a finished purchase reaches its widget.

#include <optional>
#include <vector>

#include "client/app/Singletons.h"
#include "client/app/data/SerializedTuple.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient::UI::Shop {

class ShopUIItemBase;

class ShopView : public Utility::Singleton::SingletonExistingComponent<ShopView> {
public:
    static constexpr const char* kScreenType = "ShopView";
    static constexpr float kScrollSeconds = 0.9f;

    Engine::Ref<Engine::ScrollRect> scroll;
    std::vector<Engine::DataStructure::SerializedTuple<CxShared::UXStoreGroupEnum,
                                                       Engine::Ref<Engine::RectTransform>>>
        sections;

    void AddItem(ShopUIItemBase* item);
    // Shows a finished purchase on the first widget of the package; nothing when none carries it.
    void PackagePurchased(const CxShared::ShopItem& data);
    // Scrolls to the section of the group, two frames after it starts (the layout has run by then).
    Engine::Routine ScrollToItem(CxShared::UXStoreGroupEnum target);

    const std::vector<Engine::Ref<ShopUIItemBase>>& Items() const { return _items; }
    // The vertical normalized position that shows the section (the first of the group); none when
    // the group has no section or the content has a single row.
    std::optional<float> SectionPosition(CxShared::UXStoreGroupEnum target) const;

private:
    std::vector<Engine::Ref<ShopUIItemBase>> _items;
};

}  // namespace Korvane::CxClient::UI::Shop
