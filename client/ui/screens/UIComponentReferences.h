#pragma once

#include <string_view>

#include "client/app/Singletons.h"
#include "client/ui/screens/UIComponent.h"

namespace Korvane::CxClient {

// The scene singleton with the screen templates that response handlers open: the chest opening,
// the unconsumed rewards, the consumed reward and the shop. A screen type names its reference with
// a static kScreenType ("PanelChestOpen", "UnconsumedRewardsView", "ConsumedRewardView", "ShopView").
class UIComponentReferences
    : public Utility::Singleton::SingletonPersistantExistingComponent<UIComponentReferences> {
public:
    Engine::Ref<UIComponent> chestOpening, unconsumedRewards, consumedReward, shopView;

    // Opens the referenced template for T and returns the new instance's T; for any other type
    // (or a reference not set) nothing is opened and null is returned.
    template <class T>
    T* Open() {
        if constexpr (requires { T::kScreenType; }) {
            UIComponent* screen = TemplateFor(T::kScreenType);
            return screen ? screen->template OpenAndGet<T>() : nullptr;
        } else {
            return nullptr;
        }
    }
    UIComponent* TemplateFor(std::string_view screenType) const;
};

}  // namespace Korvane::CxClient
