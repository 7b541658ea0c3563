#pragma once
// One card of the deck screen: its face, its states (Normal, Shining while selected, GreyOut,
// Using while it waits in the placing container), its own canvas while it shines, and its scroll
// towards itself while selected.

#include <string>

#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "client/collection/deck/DeckScreenLinks.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {
struct Item;
}

namespace Korvane::CxClient {
class UIComponent;
}

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionCardOptions;
class DeckSelectionScrollView;

enum class DeckSelectionElementState { Normal = 0, Shining = 1, GreyOut = 2, Using = 3 };

// The card face: portrait, rarity frame, class icon and name for every card; mana, level, the
// owned/required count with its bar, the ready-to-upgrade mark and the badges for an owned one.
class DeckSelectionCardInfoSetter : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;

    Engine::Ref<Engine::UiImage> itemImage, boarder, itemTypeImage, levelBackImage, cardAmountFill;
    Engine::Ref<Engine::UiText> manaText, cardAmountText;
    Engine::Ref<Engine::LocalizedLabel> itemName;
    Engine::Ref<Engine::LocalizedLabel> levelText;  // parameter "LEVEL"
    Engine::Ref<Engine::GameObject> readyToUpgradeIndicator;

    const SOMapSpriteWeaponType* itemsImageMap = nullptr;
    const SOMapSpriteRarity* boarderImageMap = nullptr;
    const SOMapSpriteRarity* levelBackImageMap = nullptr;
    const SOMapSpriteItemClass* itemTypesImageMap = nullptr;
    const SOMapLocalizeWeaponType* itemNamesMap = nullptr;

    // Must outlive the face.
    // None given: the client's default source.
    void SetSpriteSource(UI::ISpriteSource* source) { sprites_ = source; }
    void SetBadges(IDeckCardBadges* badges) { badges_ = badges ? badges : &nullBadges_; }

    void Set(WeaponType type);
    // Refreshes level, count and badges; only for this face's own type.
    void UpdateData(WeaponType type);
    // The harbor's look: portrait, frame, class icon, name and, when owned, the level.
    void SetHarborBoost(WeaponType type);
    WeaponType GetHarborBoost() const { return _type; }

private:
    void SetImage(const Engine::Ref<Engine::UiImage>& image, const SpriteReference& reference);
    void SetLook(WeaponType type);
    const CxShared::Item* OwnedItem() const;

    UI::ISpriteSource* sprites_ = nullptr;
    NullDeckCardBadges nullBadges_;
    IDeckCardBadges* badges_ = &nullBadges_;
    WeaponType _type = WeaponType::None;
};

// While its card shines, a canvas of its own sorted just above the screen's canvas; the order is
// taken again at the end of the frame after every screen opened or closed on the stack.
class DeckSelectionCardCanvas : public Engine::Component {
public:
    std::string overlaySortingName = "Default";

    void Init(Engine::Canvas* menuCanvas) { _menuCanvas = menuCanvas; }
    void SetCanvas(bool value);
    void SetSortingOrder();
    void PanelOpened(UIComponent* panel);
    Engine::Canvas* OwnCanvas() const { return _canvas.Get(); }

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    Engine::Ref<Engine::Canvas> _canvas, _menuCanvas;
    Engine::SubscriptionId opened_ = 0, closed_ = 0;
};

class DeckSelectionCard : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;
    inline static const int kUse = Engine::Animator::StringToHash("Use");
    inline static const int kShake = Engine::Animator::StringToHash("Shake");
    inline static const int kLocked = Engine::Animator::StringToHash("Locked");
    inline static const int kSelected = Engine::Animator::StringToHash("Selected");

    float selectionRange = 2.3f;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<DeckSelectionCardInfoSetter> infoSetter;
    Engine::Ref<DeckSelectionCardCanvas> canvas;
    Engine::Ref<Engine::Button> button;

    WeaponType TargetItem() const { return targetItem_; }
    DeckSelectionElementState State() const { return _state; }
    bool ScrollToThis() const { return _scrollToThis; }
    void ClearScrollToThis() { _scrollToThis = false; }

    void Init(WeaponType item, DeckSelectionCardOptions* options, DeckSelectionHandler* handler,
              DeckSelectionScrollView* scroll);
    void SetLockState();
    void Clicked();
    void Select();
    void ShineMode();
    void NormalMode();
    void GreyOutMode() { _state = DeckSelectionElementState::GreyOut; }
    void UseMode();
    void Deselect();
    bool CheckAndSetState(DeckSelectionElementState target);
    void UseModeChanged(bool value);
    void SetActive(bool active);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    Engine::Ref<DeckSelectionHandler> _handler;
    Engine::Ref<DeckSelectionCardOptions> _options;
    Engine::Ref<DeckSelectionScrollView> _scroll;
    DeckSelectionElementState _state = DeckSelectionElementState::Normal;
    bool _scrollToThis = false;
    WeaponType targetItem_ = WeaponType::None;
    Engine::SubscriptionId itemUpdated_ = 0, useModeChanged_ = 0;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
