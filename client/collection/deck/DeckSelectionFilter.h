#pragma once
// One filter button of the deck screen: the classes it selects; the selected one grows and draws
// the shared indicator under itself.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionScreen;

class DeckSelectionFilter : public Engine::Component {
public:
    using ItemClass = CxShared::ItemClass;
    static constexpr float kTweenSeconds = 0.3f, kSelectedScale = 1.3f;

    Engine::Ref<DeckSelectionHandler> handler;
    Engine::Ref<DeckSelectionScreen> screen;
    std::vector<ItemClass> itemClasses;
    Engine::Ref<Engine::Button> button;

    void Init(Engine::GameObject* selectIndicator) { _selectIndicator = selectIndicator; }
    void Clicked();
    void TargetFilterChanged(const std::vector<ItemClass>& itemClass);
    void NormalMode();
    void ShineMode();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine MoveIndicator();

    Engine::Ref<Engine::GameObject> _selectIndicator;
    Engine::SubscriptionId filterChanged_ = 0;
};

// Same length and equal classes at every position.
bool ThisOneIsSelected(const std::vector<CxShared::ItemClass>& selected,
                       const std::vector<CxShared::ItemClass>& value);

}  // namespace Korvane::CxClient::DeckSelectionV2
