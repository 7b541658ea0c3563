/*
 * Shows a tower in battle and fires its shots. Update follows the live item: a damage boost scales
 * the first child, the gun turns toward rdegree, and updateColor swaps materials and effects as
 * the tower freezes, dies or comes back. fire flashes the muzzle and sends a projectile through
 * Shoot; derived towers replace or extend it with flames, a beam, a second barrel or a target
 * pointer. Overlapping shots share one flash, sound or beam through a counter that each shot
 * raises and a coroutine lowers, so the last shot ends it. The bar also carries the indicators
 * that system views hang through HangIndicator.
 */
#include "client/battle_view/TowerComponent.h"

#include <cmath>
#include <numbers>

#include "battle/towers/Tower.h"
#include "client/battle_view/BarFill.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"
#include "client/battle_view/effects/Bullet.h"
#include "client/battle_view/effects/CameraShake.h"

namespace Korvane::CxClient {

using Engine::GameEngine;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vec3;

const int TowerComponent::ShootHash = Engine::Animator::StringToHash("Shoot");

namespace {

// The result lies between -180 and 180, so a target straight below gives -90; callers that need 0
// to 360 add the turn themselves.
float Degrees(float y, float x) {
    return std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
}

void SetMaterialIfDrawn(GameObject* node, const Engine::MaterialPtr& material) {
    if (node == nullptr)
        return;
    if (auto* r = node->GetComponent<Engine::SpriteRenderer>())
        r->SetMaterial(material);
}

}  // namespace

void TowerComponent::Start() {
    for (auto& p : FireParticleSystems) {
        if (p)
            p->Stop();
    }
    // Kept for the weapon's return after a revival. It has to be read before updateColor swaps
    // materials, or a shock or dissolve look would be remembered as the normal one.
    if (!_previousMaterial && ActivePart) {
        if (auto* r = ActivePart->GetComponent<Engine::SpriteRenderer>())
            _previousMaterial = r->GetMaterial();
    }
}

void TowerComponent::Initialize() {
    ItemComponent::Initialize();
    RegisterHash(ShootHash);
    // The base tower gets no bar, and therefore no indicators, since AddIndicator needs a bar to
    // hang them on.
    if (weaponType == WeaponType::BaseTower)
        return;
    // Each owner other than ours gets the enemy's bar, so the owner must be set before this runs.
    const char* address = owner != Owner::ours ? ViewAssets::TowerBarEnemy : ViewAssets::TowerBarPlayer;
    if (!GetEngine().Templates().Contains(address))
        return;
    const Vec3 at = GetTransform().Position();
    _barInstance = GetEngine().Instantiate(address, {at.x, at.y - 0.8f, 0}, GetTransform().Rotation());
    if (!_barInstance)
        return;
    Engine::Transform& bar = _barInstance->GetTransform();
    bar.SetParent(&GetTransform(), true);
    const Vec3 s = bar.LocalScale();
    bar.SetLocalScale({s.x * 1.1f, s.y * 1.1f, s.z * 1.1f});
    if (GenericBar* b = Bar()) {
        b->setOwner(owner);
        b->setValue(health, 1, true);
        b->SetLevel(levelNum);
    }
    // Hidden with its values already in place; ShowBarLater brings it up after a second.
    _barInstance->SetActive(false);
    StartRoutine(ShowBarLater());
}

Engine::Routine TowerComponent::ShowBarLater() {
    co_await Engine::WaitForSeconds{1.0f};
    // The tower may be destroyed during the wait; without the _exploded check its bar would appear
    // over the wreck.
    if (_barInstance && !_exploded)
        _barInstance->SetActive(true);
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
        r->SetMaskInteraction(Engine::MaskInteraction::None);
    }
}

void TowerComponent::Update() {
    const ItemController* item = LiveItem();
    if (!bound || item == nullptr)
        return;
    if (const auto* tower = dynamic_cast<const Tower*>(item)) {
        const float b = tower->damageBoostFactor;
        Engine::TweenManager* tweens = TweensOf(GetEngine());
        Engine::Transform* first =
            GetGameObject().ChildCount() > 0 ? &GetGameObject().ChildAt(0).GetTransform() : nullptr;
        // lastB remembers the boost already shown, so the growth starts once and not on each
        // frame. Going from 1 to 1.5 scales the child; a further rise to 2 changes nothing, and
        // the return to exactly 1 shrinks it again.
        if (b > 1 && lastB <= 1) {
            if (first != nullptr && tweens != nullptr)
                tweens->Scale(*first, {1.25f, 1.25f, 1.25f}, 0.5f)->SetEase(Engine::Ease::InOutBack);
            else if (first != nullptr)
                first->SetLocalScale({1.25f, 1.25f, 1.25f});
            lastB = b;
        } else if (b == 1 && lastB > 1) {
            if (first != nullptr && tweens != nullptr)
                tweens->Scale(*first, {1, 1, 1}, 0.3f)->SetEase(Engine::Ease::InOutBack);
            else if (first != nullptr)
                first->SetLocalScale({1, 1, 1});
            lastB = 1;
        }
    }
    _updateRotation();
    updateColor();
}

// How far the muzzle, as drawn and seen from RotationReference, is from rdegree; 0 when either
// point is missing. Our side counts from 0 to 360: a muzzle at -90 becomes 270, so an rdegree of
// 280 gives 10 and not 370.
float TowerComponent::AimOffset() const {
    if (!FirePoint || !RotationReference)
        return 0;
    const Vec3 f = FirePoint->GetTransform().Position();
    const Vec3 r = RotationReference->GetTransform().Position();
    float muzzle = Degrees(f.y - r.y, f.x - r.x);
    if (owner == Owner::ours && muzzle < 0)
        muzzle += 360;
    return rdegree - muzzle;
}

void TowerComponent::_updateRotation() {
    // A fifth of the remaining angle is covered each frame, which slows the gun as it closes in.
    // With no offset, rdegree 90 and currentRotation 40, the difference is 50 and the gun goes to
    // 50, then to 58. Differences up to FrameDiffDegree are ignored, so it does not tremble around
    // its aim.
    const float d = AimOffset() + rdegree - currentRotation;
    if (std::fabs(d) > static_cast<float>(FrameDiffDegree))
        currentRotation += d / 5;
    updateRotationFrame();
}

void TowerComponent::updateColor() {
    const ItemController* item = LiveItem();
    if (item == nullptr)
        return;
    const bool healthy = item->isHealthy();
    GameEngine& engine = GetEngine();
    // A destroyed tower skips the shock look even while isFreezed is set, so its dissolve material
    // is not overwritten.
    if (healthy && isFreezed) {
        auto shock = Engine::Material::Make(Engine::MaterialKind::Shock, "Shock");
        for (auto& r : SpriteRenderers) {
            if (r)
                r->SetMaterial(shock);
        }
        if (!shockShown) {
            // Set before the template and the place are checked, so a failed attempt is not
            // repeated on each frame of the freeze.
            shockShown = true;
            const std::string address = ViewAssets::TowerIndicator(WeaponType::FastFreeze);
            if (engine.Templates().Contains(address)) {
                if (Ref<GameObject> o = engine.Instantiate(address)) {
                    shockIndicatorIndex = AddIndicator(*o);
                    if (auto* ind = o->GetComponent<InGameIndicator>()) {
                        ind->indicatorIndexInTowerStack = shockIndicatorIndex;
                        // The indicator runs for the endurance configured for the fast freeze.
                        ind->SetTimeout(static_cast<float>(ItemConfigOf(WeaponType::FastFreeze).endurance));
                    }
                    // Without a free place the object was not attached to the bar, so nothing
                    // would hold it there.
                    if (shockIndicatorIndex < 0)
                        engine.Destroy(o);
                }
            }
        }
    } else {
        // Materials are cleared only on a healthy tower; on a destroyed one this would wipe out
        // the dissolve a frame after it began.
        if (healthy) {
            for (auto& r : SpriteRenderers) {
                if (r)
                    r->SetMaterial(nullptr);
            }
        }
        // Reached on thawing and also when the tower dies while frozen, so the place on the bar is
        // given back in both cases.
        if (shockShown) {
            shockShown = false;
            RemoveIndicator(shockIndicatorIndex);
            shockIndicatorIndex = -1;
        }
    }
    // _hasBeenHealthy and _exploded make this block and the destruction below run once per change,
    // not once per frame. Each block sets both flags, which arms the other one.
    if (healthy && !_hasBeenHealthy) {  // revived
        _exploded = false;
        _hasBeenHealthy = true;
        if (_barInstance)
            _barInstance->SetActive(true);
        if (_fireAndSmokeInstance)
            _fireAndSmokeInstance->SetActive(false);
        if (_explosionInstance)
            _explosionInstance->SetActive(false);
        SetMaterialIfDrawn(&GetGameObject(), nullptr);
        for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i) {
            GameObject& child = GetGameObject().ChildAt(i);
            if (child.Name() == "Weapon")
                SetMaterialIfDrawn(&child, _previousMaterial);
            if (child.Name() == "WeaponBase")
                SetMaterialIfDrawn(&child, nullptr);
        }
        for (auto& r : SpriteRenderers) {
            if (r)
                r->SetMaterial(nullptr);
        }
    }
    // The effects and the shake start at once, while the dissolve tween waits 2.5 seconds, leaving
    // the explosion visible first.
    if (!healthy && !_exploded) {  // destroyed
        _exploded = true;
        _hasBeenHealthy = false;
        if (_barInstance)
            _barInstance->SetActive(false);
        ShowDestructionEffects();
        CameraShake::Shake(CameraShake::ShakeIntensity::Tiny);
        auto dissolve = Engine::Material::Make(Engine::MaterialKind::Dissolve, "Dissolve");
        SetMaterialIfDrawn(&GetGameObject(), dissolve);
        for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i) {
            GameObject& child = GetGameObject().ChildAt(i);
            if (child.Name() == "Weapon" || child.Name() == "WeaponBase")
                SetMaterialIfDrawn(&child, dissolve);
        }
        Engine::TweenManager* tweens = TweensOf(engine);
        for (auto& r : SpriteRenderers) {
            if (!r)
                continue;
            // The tween writes into the material, so each renderer gets its own copy in place of
            // the shared one and fades by itself.
            auto own = dissolve->Clone();
            r->SetMaterial(own);
            if (tweens != nullptr)
                tweens->MaterialFloat(own, "_Destroyer_Value_1", 1, 2)->SetDelay(2.5f);
        }
    }
}

void TowerComponent::ShowDestructionEffects() {
    GameEngine& engine = GetEngine();
    // Each effect is created once as a child of the tower and kept in its slot. A revival only
    // deactivates it, and the next destruction switches the same object on again.
    auto make = [&](Ref<GameObject>& slot, const char* address) {
        if (!slot && engine.Templates().Contains(address))
            slot = engine.Instantiate(address, &GetGameObject());
        if (slot)
            slot->SetActive(true);
    };
    make(_fireAndSmokeInstance, ViewAssets::TowerSmokeAndFireEffect);
    make(_explosionInstance, ViewAssets::TowerExplosionEffect);
}

// Both arguments are ignored: the effects appear immediately.
void TowerComponent::ExplodeNUpdateHealthWithDelay(float, float) {
    ShowDestructionEffects();
}

// Takes the lowest free place and returns its index, or -1 when there is no bar or it is full. The
// object is untouched on failure, so the caller has to destroy it.
int TowerComponent::AddIndicator(GameObject& indicatorObject) {
    if (!_barInstance)
        return -1;
    for (int i = 0; i < kIndicatorPlaces; ++i) {
        if (indicators[static_cast<std::size_t>(i)])
            continue;
        Engine::Transform* canvas = _barInstance->GetTransform().Find("Canvas");
        Engine::Transform& parent = canvas != nullptr ? *canvas : _barInstance->GetTransform();
        Engine::Transform& t = indicatorObject.GetTransform();
        t.SetParent(&parent, true);
        const Vec3 at = _barInstance->GetTransform().Position();
        // Places stack upward to the left of the bar: index 0 sits 0.04 above its position, index
        // 1 sits 0.49 above.
        t.SetPosition({at.x - 0.94f, at.y + 0.04f + 0.45f * static_cast<float>(i), at.z});
        indicators[static_cast<std::size_t>(i)] = true;
        return i;
    }
    return -1;
}

InGameIndicator* TowerComponent::HangIndicator(const std::string& address) {
    Engine::GameEngine& engine = GetEngine();
    if (!engine.Templates().Contains(address))
        return nullptr;
    Ref<GameObject> o = engine.Instantiate(address);
    if (!o)
        return nullptr;
    auto* ind = o->GetComponent<InGameIndicator>();
    const int place = AddIndicator(*o);
    // A place may have been taken even though the object has no InGameIndicator, so it is released
    // before the object goes. An index of -1 is ignored by RemoveIndicator.
    if (ind == nullptr || place < 0) {
        RemoveIndicator(place);
        engine.Destroy(o);
        return nullptr;
    }
    ind->indicatorIndexInTowerStack = place;
    return ind;
}

// Frees the place only; the indicator object itself is left to whoever hung it.
void TowerComponent::RemoveIndicator(int index) {
    if (index >= 0 && index < kIndicatorPlaces)
        indicators[static_cast<std::size_t>(index)] = false;
}

void TowerComponent::FlashOn() {
    // A shot during a running flash does not restart the particles, but it still sets the trigger
    // and adds to the count.
    if (!_isFireParticleOn) {
        for (auto& p : FireParticleSystems) {
            if (p)
                p->Play();
        }
        _isFireParticleOn = true;
    }
    if (AnimatorHas(ShootHash))
        animator->SetTrigger(ShootHash);
    ++_fireCount;
    // Each call starts one FlashOff, which keeps _fireCount balanced.
    StartRoutine(FlashOff());
}

Ref<GameObject> TowerComponent::Shoot(const Vec3& from, float degrees, Vector2 target,
                                      bool explosionSoundEnabled) {
    // An empty reference tells the caller that no projectile was made.
    if (bulletTemplate.empty() || !GetEngine().Templates().Contains(bulletTemplate))
        return {};
    Ref<GameObject> shot = GetEngine().Instantiate(bulletTemplate, from, degrees);
    const Vec3 own = GetTransform().Position();
    // The projectile's owner stays as the template has it.
    if (Bullet* bullet = Bullet::Aim(shot.Get(), {own.x, own.y}, target, weaponType, explosionSoundEnabled)) {
        // Speed grows with the horizontal distance: 3 units give (3 + 2) * 0.2, the plain
        // bulletSpeed, and 8 units give twice that. The added 2 keeps a shot straight up or down
        // moving.
        bullet->speed = bulletSpeed * (std::fabs(target.x - from.x) + 2) * 0.2f;
    }
    return shot;
}

Ref<GameObject> TowerComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    FlashOn();
    // Without a FirePoint the shot leaves from the first child, and without children from the
    // tower itself.
    GameObject* muzzle = FirePoint
                             ? FirePoint.Get()
                             : (GetGameObject().ChildCount() > 0 ? &GetGameObject().ChildAt(0) : nullptr);
    const Vec3 from = muzzle != nullptr ? muzzle->GetTransform().Position() : GetTransform().Position();
    return Shoot(from, Degrees(target.y - from.y, target.x - from.x), target, explosionSoundEnabled);
}

Engine::Routine TowerComponent::FlashOff() {
    co_await Engine::WaitForSeconds{0.5f};
    // Only the last open flash stops the particles: shots at 0 and 0.3 seconds leave one open at
    // 0.5, and the flash ends at 0.8.
    if (--_fireCount <= 0) {
        _fireCount = 0;
        for (auto& p : FireParticleSystems) {
            if (p)
                p->Stop();
        }
        _isFireParticleOn = false;
    }
}

// --- shell tower ---------------------------------------------------------------------------------

void ShellTowerComponent::Start() {
    // Starts the state at time 1, where SwitchShell uses 0 to run it from the beginning.
    if (_shellAnimator)
        _shellAnimator->Play("BaseDeactivation", 0, 1);
    TowerComponent::Start();
}

void ShellTowerComponent::SwitchShell(bool close, bool isDamage) {
    // Damage comes first and ends the call, so `close` has no meaning when isDamage is set.
    if (isDamage) {
        if (_shellAnimator)
            _shellAnimator->SetTrigger("Shield_ON_Absorb");
        return;
    }
    if (close) {
        if (_shellAnimator)
            _shellAnimator->Play("BaseDeactivation", 0, 0);
        StartRoutine(CloseLater());
        // Lowered by 2 at once on closing and raised by 2 after the opening time. Each close needs
        // one matching open, or the order drifts.
        if (_weaponSprite)
            _weaponSprite->SetSortingOrder(_weaponSprite->SortingOrder() - 2);
    } else {
        StartRoutine(OpenLater());
    }
}

Engine::Routine ShellTowerComponent::CloseLater() {
    co_await Engine::WaitForSeconds{_shieldCloseTime};
    if (_shellAnimator)
        _shellAnimator->SetTrigger("Shield_ON");
}

Engine::Routine ShellTowerComponent::OpenLater() {
    co_await Engine::NextFrame{};
    if (_shellAnimator) {
        _shellAnimator->Play("BaseActivation", 0, 0);
        _shellAnimator->SetTrigger("Shield_OFF");
    }
    co_await Engine::WaitForSeconds{_shieldOpenTime};
    if (_weaponSprite)
        _weaponSprite->SetSortingOrder(_weaponSprite->SortingOrder() + 2);
}

// --- flame tower ---------------------------------------------------------------------------------

void FlameTowerComponent::Start() {
    flameStack = 0;
    TowerComponent::Start();
    // Runs after the base Start so that the material of ItemBase replaces the one taken from the
    // active part.
    if (ItemBase) {
        if (auto* r = ItemBase->GetComponent<Engine::SpriteRenderer>())
            _previousMaterial = r->GetMaterial();
    }
}

// The flames are the whole shot: no projectile is made, the target is not used, and the returned
// reference is empty.
Ref<GameObject> FlameTowerComponent::fire(Vector2, bool) {
    if (flameStack == 0) {
        for (auto& p : FireParticleSystems) {
            if (p)
                p->Play();
        }
    }
    ++flameStack;
    StartRoutine(FlameOff());
    return {};
}

Engine::Routine FlameTowerComponent::FlameOff() {
    co_await Engine::WaitForSeconds{0.2f};
    // Shots less than 0.2 seconds apart keep the flames burning: with shots at 0 and 0.1 the count
    // is 1 at 0.2 and reaches 0 at 0.3.
    if (--flameStack <= 0) {
        flameStack = 0;
        for (auto& p : FireParticleSystems) {
            if (p)
                p->Stop();
        }
    }
}

void FlameTowerComponent::SetTemprature(float temp, bool takeDmg) {
    if (_heatAnimator)
        _heatAnimator->Play("Heat", 0, temp);
    const double now = Now();
    // The hotter the tower, the more often damage may flash: at temp 0 more than 500 ms must have
    // passed since the last flash, at temp 1 more than 250.
    if (takeDmg && _lastDmg < now - 500.0 / (static_cast<double>(temp) + 1.0)) {
        if (_heatAnimator)
            _heatAnimator->SetTrigger("DamageBlend");
        ++damageFlashes;
        _lastDmg = now;
    }
}

Ref<GameObject> LaserTowerComponent::fire(Vector2 target, bool) {
    if (!beam)
        return {};
    // The beam object is placed on the target itself. A later shot moves the same beam, so only
    // the newest target shows it.
    beam->GetTransform().SetPosition({target.x, target.y, 0});
    ++beamCount_;
    if (audioSource)
        audioSource->Play();
    StartRoutine(HoldBeam());
    return {};
}

// Shown a frame after the shot; hidden with the sound once no shot holds it.
Engine::Routine LaserTowerComponent::HoldBeam() {
    co_await Engine::NextFrame{};
    if (beam)
        beam->SetActive(true);
    co_await Engine::WaitForSeconds{0.2f};
    // An earlier shot's end must not hide a beam that a later shot still holds.
    if (--beamCount_ > 0)
        co_return;
    beamCount_ = 0;
    if (audioSource)
        audioSource->Stop();
    if (beam)
        beam->SetActive(false);
}

// --- machine-gun tower ---------------------------------------------------------------------------

Ref<GameObject> MachinegunComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    ++soundCount_;
    // A sound already playing is left to run on, so rapid fire does not restart it with each
    // bullet.
    if (_audioSource && !_audioSource->IsPlaying())
        _audioSource->Play();
    StartRoutine(SoundOff());
    return TowerComponent::fire(target, explosionSoundEnabled);
}

Engine::Routine MachinegunComponent::SoundOff() {
    co_await Engine::WaitForSeconds{0.2f};
    // The sound stops 0.2 seconds after the last shot, independently of the muzzle flash, which
    // the base class times.
    if (--soundCount_ > 0)
        co_return;
    soundCount_ = 0;
    if (_audioSource)
        _audioSource->Stop();
}

// --- rage gun --------------------------------------------------------------------------------------

void RagegunTowerComponent::Start() {
    TowerComponent::Start();
    health = 1;
}

Engine::Animator* RagegunTowerComponent::AnimatorWith(const std::string& state) const {
    Engine::Animator* a = animator.Get();
    // The active part is asked only when the tower has no animator of its own. If the chosen
    // animator lacks the state on each of its layers, the result is null.
    if (a == nullptr && ActivePart)
        a = ActivePart->GetComponent<Engine::Animator>();
    if (a == nullptr)
        return nullptr;
    const int hash = Engine::Animator::StringToHash(state);
    for (int l = 0; l < a->LayerCount(); ++l) {
        if (a->HasState(l, hash))
            return a;
    }
    return nullptr;
}

void RagegunTowerComponent::Update() {
    TowerComponent::Update();
    const ItemController* item = LiveItem();
    if (!bound || item == nullptr)
        return;
    // The effect and the scale are touched only when health changes, so the animation is not reset
    // on each frame.
    if (health != _lastHealth) {
        _lastHealth = health;
        // Lost health sets the point in the effect: health 0.6 gives 0.5, and health 0.2 already
        // gives 1.
        if (Engine::Animator* a = AnimatorWith("RageEffect"))
            a->Play("RageEffect", -1, (1 - health) / 0.8f);
        // The weapon swells as health falls: 0.9 at full health, 1.1 at half and 1.3 at none.
        const float s = (1 - health) / 2.5f + 0.9f;
        if (WeaponTransform)
            WeaponTransform->GetTransform().SetLocalScale({s, s, s});
    }
    if (!item->isHealthy()) {
        if (Engine::Animator* a = AnimatorWith("Death"))
            a->Play("Death", -1, 0);
    }
}

Ref<GameObject> RagegunTowerComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    FlashOn();
    const Vec3 from = FirePoint ? FirePoint->GetTransform().Position() : GetTransform().Position();
    Ref<GameObject> shot =
        Shoot(from, Degrees(target.y - from.y, target.x - from.x), target, explosionSoundEnabled);
    // The second barrel follows 0.02 seconds later under the same flash; its projectile is not
    // returned, so the caller sees only the first.
    StartRoutine(SecondShot(target, explosionSoundEnabled));
    return shot;
}

Engine::Routine RagegunTowerComponent::SecondShot(Vector2 target, bool explosionSoundEnabled) {
    co_await Engine::WaitForSeconds{0.02f};
    if (FirePoint2)
        Shoot(FirePoint2->GetTransform().Position(), 0, target, explosionSoundEnabled);
}

void RagegunTowerComponent::updateColor() {
    TowerComponent::updateColor();
    const ItemController* item = LiveItem();
    // The base call clears the listed renderers on a healthy tower, so the weapon's own material
    // is put back after it. A frozen tower is left out to keep its shock look.
    if (item != nullptr && item->isHealthy() && !isFreezed)
        SetMaterialIfDrawn(ActivePart.Get(), _previousMaterial);
}

// --- sniper ------------------------------------------------------------------------------------------

void SniperComponent::Start() {
    TowerComponent::Start();
    // Remembered once, because updateColor restores it after each pass of the base class.
    if (_targetPointerWithMaterial && !_targetPointerMaterial)
        _targetPointerMaterial = _targetPointerWithMaterial->GetMaterial();
}

void SniperComponent::TriggerPointer(const std::string& name) {
    if (!_targetPointer)
        return;
    if (auto* pointer = _targetPointer->GetComponent<SniperComponentTargetIndicator>())
        pointer->Trigger(name);
}

void SniperComponent::setRotationFrame(const Point& target, bool forced, int pirateIndex) {
    currentPirateIndex = pirateIndex;
    // Each aim call raises the count and its CountDownLater lowers it, so the pointer hides 0.3
    // seconds after the last call.
    ++_indicatorCnt;
    TowerComponent::setRotationFrame(target, forced, pirateIndex);
    // The pointer waits until the gun is nearly on target: at 70 degrees with 90 wanted it is 20
    // off and stays as it was.
    if (std::fabs(rdegree - currentRotation) <= 15)
        StartRoutine(ShowPointerLater());
    StartRoutine(CountDownLater());
}

Engine::Routine SniperComponent::ShowPointerLater() {
    co_await Engine::WaitForSeconds{0.1f};
    if (_targetPointer)
        _targetPointer->SetActive(true);
    // Repeated aim calls trigger the focus only once, until a shot or the countdown clears the
    // flag.
    if (!_targetIndicatorOn) {
        TriggerPointer("Focus");
        _targetIndicatorOn = true;
    }
}

Engine::Routine SniperComponent::CountDownLater() {
    co_await Engine::WaitForSeconds{0.3f};
    if (--_indicatorCnt > 0)
        co_return;
    _indicatorCnt = 0;
    currentPirateIndex = -1;
    TriggerPointer("Hide");
    _targetIndicatorOn = false;
}

void SniperComponent::Update() {
    // The pointer follows the other side's unit for as long as an index is set; its own z is kept
    // so its depth does not change.
    if (bound && facade != nullptr && _targetPointer && currentPirateIndex >= 0) {
        const Owner other = owner == Owner::ours ? Owner::theirs : Owner::ours;
        if (UnitComponent* unit = facade->UnitAt(other, currentPirateIndex)) {
            const Vec3 c = unit->getCenterPosition();
            _targetPointer->GetTransform().SetPosition(
                {c.x, c.y, _targetPointer->GetTransform().Position().z});
        }
    }
    TowerComponent::Update();
}

void SniperComponent::_updateRotation() {
    const float d = AimOffset() + rdegree - currentRotation;
    // Both steps apply to a large difference, together about three tenths of it: 10 degrees move
    // the gun 2 and then 1. Between 2 and 4 only the finer tenth applies, which gives a smaller
    // dead zone than that step alone would need at 4.
    if (std::fabs(d) > 4)
        currentRotation += d / 5;
    if (std::fabs(d) > 2)
        currentRotation += d / 10;
    updateRotationFrame();
}

Ref<GameObject> SniperComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    TriggerPointer("Shoot");
    // The pointer stops following the unit after the shot, and clearing the flag lets the next aim
    // trigger the focus again.
    currentPirateIndex = -1;
    _targetIndicatorOn = false;
    return TowerComponent::fire(target, explosionSoundEnabled);
}

void SniperComponent::updateColor() {
    TowerComponent::updateColor();
    // The pointer's material is put back in each state, so it takes on neither the shock nor the
    // dissolve look.
    if (_targetPointerWithMaterial)
        _targetPointerWithMaterial->SetMaterial(_targetPointerMaterial);
}

// --- anti-air tower ------------------------------------------------------------------------------

Ref<GameObject> AntiAirTowerComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    TowerComponent::fire(target, explosionSoundEnabled);
    GameObject* muzzle = FirePoint_2
                             ? FirePoint_2.Get()
                             : (GetGameObject().ChildCount() > 0 ? &GetGameObject().ChildAt(0) : nullptr);
    // The base fire has already flashed once; this second call adds its own count and its own
    // FlashOff, so the pair stays balanced.
    FlashOn();
    const Vec3 from = muzzle != nullptr ? muzzle->GetTransform().Position() : GetTransform().Position();
    float a = Degrees(target.y - from.y, target.x - from.x);
    // Our side's angle is kept between 0 and 360, so -30 is passed on as 330.
    if (owner == Owner::ours && a < 0)
        a += 360;
    Ref<GameObject> shot = Shoot(from, a, target, explosionSoundEnabled);
    if (shot) {
        // Only the second projectile is marked, and it is also the one returned; the first keeps
        // its template's setting.
        if (auto* bullet = shot->GetComponent<Bullet>())
            bullet->DisableDuplicateHitParticle = true;
    }
    return shot;
}

}  // namespace Korvane::CxClient
