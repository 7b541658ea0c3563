#pragma once
// The base of every item view (base, tower, weapon, system, camp): the item's kind, owner, level
// and health shown on its bar, the turning of its "Weapon" strip toward the target, projectiles,
// and which animator states and parameters the object's animator really has.

#include <map>

#include "battle/ItemController.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/ItemConfig.h"

namespace Korvane::CxClient {

class GenericBar;
class View;

class ItemComponent : public Engine::Component {
public:
    // Editor data of the item's template.
    int FrameDiffDegree = 10;
    Engine::Ref<Engine::GameObject> FirePoint, ActivePart, ItemBase, RotationReference;
    std::string bulletTemplate;  // projectile template address (empty: none)
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::AudioSource> activationSound;
    Engine::Ref<Engine::AudioSource> shotSound;  // each shot's, never over itself

    // State.
    int gunType = -1;
    WeaponType weaponType = WeaponType::None;
    ItemConfig wConfig;  // a copy: the view may outlive the battle state
    int levelNum = 0;
    float health = 1;
    Owner owner = Owner::ours;
    ItemClass itemClass = ItemClass::None;
    Engine::Ref<Engine::GameObject> _barInstance;
    float bulletSpeed = 10;
    float rdegree = 90;
    float currentRotation = 0;
    bool isFreezed = false;
    double fireTime = 0;  // wall clock (ms) of the last "WeaponActive" frame
    bool bound = false;

    View* facade = nullptr;  // the facade that bound the view (its ship views outlive it)

    // The slot the facade bound; the live item is looked up through it each time, so a slot
    // refilled by another placement or an item the simulation freed is never read.
    void BindSlot(Owner side, int slot, int placementId);
    const ItemController* LiveItem() const;
    int Slot() const { return slot_; }

    static const int WeaponActiveHash, WeaponHash, GunStateHash;

    virtual void setType(WeaponType type);
    virtual void setOwner(Owner o);
    // Copies what the view needs of the item; the item itself is never kept (the simulation may
    // free it while the view lives on for its destruction look).
    virtual void setItemController(const ItemController& item);
    virtual void Initialize();
    virtual void setHealth(float h, bool triggerGlow);
    virtual void _updateRotation();
    virtual void aimAtTarget(float degree);
    virtual void getDecharged();
    virtual Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled);
    virtual void setLevel(int l);
    virtual void setRotationFrame(const Point& target, bool forced, int pirateIndex);
    virtual void updateRotationFrame();

    void getFreezed() { isFreezed = true; }
    void unFreeze() { isFreezed = false; }
    void fireEffect();
    void playActivationSound();
    void playShotSound();
    void RefreshAnimatorVariableDictionary();
    // True when the animator has the state or parameter (registered hashes only).
    bool AnimatorHas(int hash) const;
    GenericBar* Bar() const;

    void Update() override;

    // The developer fire-test scene turns every item kind in the base step.
    static bool isTestScene;

protected:
    void RegisterHash(int hash);
    // Shared wall clock, ms.
    static double Now();

    std::map<int, bool> _weaponAnimatorExistence;

private:
    Owner side_ = Owner::ours;
    int slot_ = -1;
    int placementId_ = 0;
};

// The base of camp, system and weapon views.
class NonTowerComponent : public ItemComponent {
public:
    void setType(WeaponType type) override { ItemComponent::setType(type); }
    void Initialize() override { ItemComponent::Initialize(); }
};

// A camp on the board (and the card of the hand): never turns, glows on every health change.
// As a hand card it shows its portrait, class and cost, the grey recharge cover while the mana
// is short, and the selection effect.
class CampComponent : public NonTowerComponent {
public:
    Engine::Ref<Engine::AudioSource> spawnSFX;
    Engine::Ref<Engine::GameObject> RechargingImage;  // a BarFill node: the cover's share
    Engine::Ref<Engine::SpriteRenderer> CampIcon, CampBG, portraitImage, ItemClassImage;
    std::vector<Engine::SpritePtr> ItemClassSprites;  // by ItemClass value
    Engine::Ref<Engine::GameObject> SelectionHighlightBG, SelectionHighlightFG;
    Engine::MaterialPtr _grayscaleMat, _defaultMaterial;
    int shownMana = 0;  // the type's mana cost, as the card shows it

    void Awake() override;
    void SetSprite(Engine::SpritePtr sprite);
    void setItemClass(ItemClass cls);
    void SetMana(int mana, int requiredMana);
    void PlaySelectEffect();
    void PlayDeselectEffectIfNeeded();
    void setType(WeaponType type) override;
    void Initialize() override { NonTowerComponent::Initialize(); }
    void setHealth(float h, bool triggerGlow) override;
    void _updateRotation() override {}
    void playSpawnSFX();
};

class GeneralCampComponent final : public CampComponent {};

// The item's configuration by kind (the empty configuration for a kind the tree lacks).
const ItemConfig& ItemConfigOf(WeaponType type);

}  // namespace Korvane::CxClient
