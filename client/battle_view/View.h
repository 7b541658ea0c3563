#pragma once
// The presentation facade: the one door through which the battle model makes its changes
// visible. Two ship views (ours 0, theirs 1) of 40 item slots each, and the unit views by id.
// Each call finds the scene object of the slot or unit and hands the work to its view component;
// a call for a side, slot or unit that has no view does nothing. Nothing here feeds the model.

#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "battle/BattleServices.h"
#include "client/battle/BoardLinks.h"
#include "engine/Engine.h"

namespace Korvane::CxClient {

class ItemComponent;
class UnitComponent;

// It serves the model as its view and the board as its board view.
class View final : public IBoardView {
public:
    static constexpr int kItemSlots = 40;

    struct ItemView {
        Engine::Ref<Engine::GameObject> obj;
        Engine::Ref<Engine::GameObject> selectableHighlight;
    };

    struct ShipView {
        Owner owner = Owner::ours;
        Engine::Ref<Engine::GameObject> hullHealthBar;
        std::array<ItemView, kItemSlots> itemView{};
        std::map<int, Engine::Ref<Engine::GameObject>> pirateObjects;
    };

    // The delayed calls run as routines on a host object made in the active scene by initView,
    // so they end with the battle scene.
    explicit View(Engine::GameEngine& engine);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Board calls. initView replaces both ship views; clearView drops them with the scene.
    void initView() override;
    void clearView() override;
    bool HasShipViews() const { return shipView_.has_value(); }
    void SetHullBar(Owner side, Engine::GameObject* bar) override;
    // The highlight templates made for tower items by initObjects.
    void SetHighlightTemplates(std::string targetable, std::string selectable);
    // Binds a slot to the item and its scene object; with no object or no view component on it
    // nothing is bound.
    void initObjects(Owner side, int slot, const ItemController& item, Owner owner,
                     Engine::GameObject* object, Vector2 position, bool enemyTable) override;
    bool HasItemObject(Owner side, int slot) const override;
    void highlightWeapon(Owner side, int slot, bool active, float scale, Owner owner,
                         bool isWeaponOrSystem) override;
    void enlarge(Owner, int) override {}
    void resetEnlarge(Owner, int) override {}
    // The weapon view hides its level badge and draws only inside the socket mask.
    void TurnOffLevelAndSetVisibleInsideMask(Owner side, int slot) override;

    // Read access for the board and tests; null for a side without a ship view.
    const ShipView* Ship(Owner side) const;
    ItemComponent* ItemAt(Owner side, int slot) const;
    UnitComponent* UnitAt(Owner side, int id) const;

    // The model's calls.
    void addPirate(Owner, int id, const CxShared::Pirate&, float scale) override;
    void movePirate(Owner, int id, const Point&) override;
    void removePirate(Owner, int id, bool explodeEnabled) override;
    void setPirateActiveAnimation(Owner, int id, int animationIndex) override;
    void setPirateHealth(Owner, int id, float health) override;
    void pirateFires(Owner, int id, const Point&) override;
    void setPirateFreezed(Owner, int id, bool) override;
    void updateHealthBar(Owner, float hullHealth, float multiplier) override;

    void resetItemView(Owner, int slot) override;
    void DestroyMe(Owner, int slot) override;
    void updateHealth(Owner, int slot, float health, bool triggerGlow) override;
    void explodeNUpdateHealthWithDelay(Owner, int slot, float, float) override;
    void aimAtTarget(Owner, int slot, float rotationDegree) override;
    void setRotationSpeed(Owner, int, float) override {}
    void setRotationFrame(Owner, int slot, const Point&, bool forced, int pirateIndex) override;
    void fire(Owner, int slot, const Point&, bool explosionSoundEnabled) override;
    void shootEffect(Owner, int slot) override;
    void getDecharged(Owner, int slot) override;
    void startActivatingSystem(Owner, int slot) override;
    void setSystemActive(Owner, int slot) override;
    void setAntiMissileActive(Owner, int slot) override;
    void playSpawnSFX(Owner, int slot) override;
    void getFreezed(Owner, int slot) override;
    void unFreeze(Owner, int slot) override;
    void shootShield(Owner, int slot) override;
    void SwitchShellTowerShell(Owner, int slot, bool, bool) override;
    void SetTemprature(Owner, int slot, float temp, bool takeDmg) override;
    void setQNumber(Owner, int, int) override {}

    // The unit template of a kind: "Assets/Prefabs/Units/<kind>/<kind>.prefab".
    static std::string UnitTemplate(CxShared::PirateType type);

private:
    ShipView* Side(Owner side);
    const ShipView* Side(Owner side) const;
    ItemView* Slot(Owner side, int slot);
    const ItemView* Slot(Owner side, int slot) const;
    template <class T>
    T* SlotView(Owner side, int slot) const;
    Engine::Component* Host();
    Engine::Routine RemovePirateLater(Owner side, int id, bool explodeEnabled);
    Engine::Routine UpdateHealthBarLater(Owner side, float hullHealth, float multiplier);

    Engine::GameEngine& engine_;
    std::optional<std::array<ShipView, 2>> shipView_;
    Engine::Ref<Engine::GameObject> host_;
    std::string targetableHighlight_, selectableHighlight_;
    std::minstd_rand depth_;  // only the drawing order of units; never the battle's generator
};

}  // namespace Korvane::CxClient
