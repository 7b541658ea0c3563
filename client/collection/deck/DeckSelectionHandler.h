#pragma once
// The deck screen's controller: turns taps on grid cards, deck cards, empty slots, the card option
// popup and the deck selector into placements, replacements and removals of the editable deck
// (DeckSelectionProfile). Selection is Idle (no card), Selected(t), or UseMode(t): t waits in the
// placing container for the player to tap the deck card it replaces.

#include <optional>
#include <span>
#include <vector>

#include "client/collection/deck/DailyTaskReporter.h"
#include "client/collection/deck/DeckSelectionLinks.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;
    using ItemClass = CxShared::ItemClass;

    // Editor data of the screen.
    float showDeckStartDelay = 0;
    std::vector<ItemClass> defaultFilter;
    // The screen's canvas, above which a selected card draws.
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Canvas* Canvas() const { return canvas.Get(); }

    // Links to the screen; unset ones do nothing. Set before the screen starts; the linked objects
    // must outlive the controller.
    void SetView(IDeckSelectionView* view) { view_ = view ? view : &nullView_; }
    void SetSounds(IDeckSelectionSounds* sounds) { sfx_ = sounds ? sounds : &nullSounds_; }
    // Daily tasks go to the daily-task listener unless another reporter is set.
    void SetDailyTasks(IDailyTaskReporter* dailyTasks) {
        dailyTasks_ = dailyTasks ? dailyTasks : &dailyTaskListener_;
    }

    // A card's level or card count changed.
    Engine::Event<WeaponType> OnItemUpdated;
    // Use mode entered (true) or left (false).
    Engine::Event<bool> OnUseModeChanged;
    // The grid filter changed, with the new filter.
    Engine::Event<std::vector<ItemClass>> OnFilterChanged;

    // Screen start: the deck copy, the popup, slots and cards, the default filter, the deck shown.
    void Start() override;

    // Taps.
    void CardClicked(WeaponType target);
    void SlotClicked(int slot);
    void Use();
    void Remove();
    void SelectedDeckChanged(int index);
    void ScrollStarted();
    // The information panel changed a card (its level or count).
    void ItemUpdated(WeaponType type);
    // The grid shows the cards of these classes.
    void FilterChanged(std::span<const ItemClass> filter);

    // The shown card of that type, none when the editor does not show it.
    std::optional<WeaponType> GetCard(WeaponType target) const;

    void PlaceCardToSlot(WeaponType target, int slot);
    void ReplaceCard(WeaponType target, int slot);
    void RemoveCardFromSlot(int slot);
    void EndUseMode();
    void CancelUseModeAndReturnSelectedCard();
    void SelectCard(WeaponType target);
    void DeselectCard(WeaponType target);

    WeaponType SelectedCard() const { return selectedCard_; }
    bool IsInUsingMode() const { return isInUsingMode_; }
    const std::vector<WeaponType>& Cards() const { return cards_; }
    int SlotCount() const { return slotCount_; }
    const std::vector<ItemClass>& SelectedFilter() const { return selectedFilter_; }

private:
    void DeselectSelected();

    NullDeckSelectionView nullView_;
    NullDeckSelectionSounds nullSounds_;
    DailyTaskListenerReporter dailyTaskListener_;
    IDeckSelectionView* view_ = &nullView_;
    IDeckSelectionSounds* sfx_ = &nullSounds_;
    IDailyTaskReporter* dailyTasks_ = &dailyTaskListener_;

    std::vector<WeaponType> cards_;
    int slotCount_ = 0;
    std::vector<ItemClass> selectedFilter_;
    WeaponType selectedCard_ = WeaponType::None;
    bool isInUsingMode_ = false;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
