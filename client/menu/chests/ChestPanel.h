#pragma once
// The chest panel: a slot chest's contents, the keys it takes (or the gems paying the missing
// keys) and the button that opens it.

#include <functional>
#include <string>

#include "client/app/data/SOCollections.h"
#include "client/menu/chests/ChestKeyWidgets.h"
#include "client/menu/chests/KeyTiles.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

namespace UI {
// The contents of a chest in the player's arena: card kinds, coins and gems.
class ChestPreviewInfo : public Engine::Component {
public:
    std::string arenaLocalizationParameterName = "ARENA";
    Engine::Ref<Engine::LocalizedLabel> arena;
    Engine::Ref<Engine::UiText> coinAmount, gemAmount, cardAmount;
    Engine::Ref<Engine::GameObject> coinRewardObject, gemRewardObject;

    void Init(CxShared::ChestType chestType);
};
}  // namespace UI

class ChestPanel : public Engine::Component {
public:
    static constexpr float kTileScale = 0.9f;
    static constexpr float kCallbackSeconds = 2.0f;

    Engine::Ref<Engine::GameObject> ImageChestPreview, UntilNextKey, KeysNotEnough,
        KeyLayoutChestPanelTransform;
    Engine::Ref<Engine::GameObject> RedGlow, GreenGlow, RequiredGem;
    Engine::Ref<Engine::UiText> RequiredGemText;
    Engine::Ref<ChestKeyTimer> keyTimer;
    Engine::Ref<UI::ChestPreviewInfo> previewInfo;
    Engine::Ref<Engine::Button> btnOpenAvailable, btnOpenLocked;
    Engine::Ref<UIComponent> selfUiComponent;
    Engine::Ref<UIComponent> chestOpenPanel;  // the chest-opening screen's template
    const SOMapTemplateKeyBarType* _keyBarMap = nullptr;
    const SOMapChestTypeSprite* _chestMap = nullptr;
    // The menu component that runs the slots' refresh after the panel has closed (the main
    // menu's); without one the refresh runs at once.
    Engine::Ref<Engine::Component> callbackHost;

    Engine::Button* OpenChestButton() const { return btnOpenAvailable.Get(); }
    CxShared::ChestType SelectedChestType() const { return _chestType; }
    int SelectedChest() const { return _selectedChest; }

    void Init(CxShared::ChestType chestType, int selectedChest, std::function<void()> callBack);
    // The open button.
    void OpenChest();

protected:
    void Awake() override;

private:
    void updateKeysBarChestPanel();
    static Engine::Routine InvokeCallBack(std::function<void()> callBack);

    CxShared::ChestType _chestType = CxShared::ChestType::None;
    int _selectedChest = 0;
    std::function<void()> callBack;
};

}  // namespace Korvane::CxClient
