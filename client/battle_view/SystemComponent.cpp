/*
 * Drives the views of a ship's systems: the level badge, the indicator on the tower they serve,
 * and their effects. startActivatingSystem finds that tower through the live item's
 * selectedTargetWId; Update then fills the indicator from health and drops it once the item is
 * gone or unhealthy. Booster and healer wait in Update for state to become Active, while shield,
 * repair and tesla react to the activation call itself. The views that override getDecharged reset
 * their state or play their closing clip there. A missing item, tower or template skips the step.
 */
#include "client/battle_view/SystemComponent.h"

#include "battle/BattleFrame.h"
#include "battle/BattleState.h"
#include "client/battle_view/BarFill.h"
#include "client/battle_view/BatteryBar.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

void SystemComponent::Awake() {
    HangBatteryBar(*this);
}

void SystemComponent::setOwner(Owner o) {
    NonTowerComponent::setOwner(o);
    // Hides only a bar that exists by now, so the bar has to be made before the owner is set.
    if (o == Owner::theirs && _barInstance)
        _barInstance->SetActive(false);
}

void SystemComponent::setLevel(int l) {
    NonTowerComponent::setLevel(l);
    Engine::GameEngine& engine = GetEngine();
    // The badge is made on the first call and kept; later calls change only its number. Its place
    // is chosen from owner at that moment, so setOwner has to come before the first setLevel.
    if (!_levelObj && engine.Templates().Contains(ViewAssets::WeaponsAndSystemsLevel)) {
        _levelObj = engine.Instantiate(ViewAssets::WeaponsAndSystemsLevel, &GetGameObject());
        if (_levelObj) {
            _levelObj->GetTransform().SetLocalPosition(
                owner == Owner::theirs ? Engine::Vec3{0.035f, 0.085f, 0} : Engine::Vec3{0, 0.166f, 0});
        }
    }
    if (_levelObj) {
        if (auto* badge = _levelObj->GetComponent<WeaponsSystemsLevel>())
            badge->SetLevelNumber(l);
    }
}

TowerComponent* SystemComponent::TargetTower() const {
    const ItemController* item = LiveItem();
    if (item == nullptr || facade == nullptr)
        return nullptr;
    // The lookup uses the system's own side, since a system serves its own ship. The cast gives
    // null when the chosen slot holds something other than a tower.
    auto* tower = dynamic_cast<TowerComponent*>(facade->ItemAt(owner, item->selectedTargetWId));
    return tower;
}

void SystemComponent::startActivatingSystem() {
    TowerComponent* tower = TargetTower();
    // Null without a tower, a template or a free place on its bar; the indicator shown so far then
    // stays.
    InGameIndicator* ind = tower ? tower->HangIndicator(ViewAssets::TowerIndicator(weaponType)) : nullptr;
    if (ind == nullptr)
        return;
    FreeIndicator();  // the new one first, so it takes another place than the old
    indicator = Ref<InGameIndicator>(ind);
}

void SystemComponent::FreeIndicator() {
    if (!indicator)
        return;
    if (TowerComponent* tower = TargetTower())
        tower->RemoveIndicator(indicator->indicatorIndexInTowerStack);
    GetEngine().Destroy(&indicator->GetGameObject());
    indicator = {};
}

void SystemComponent::Update() {
    NonTowerComponent::Update();
    if (!indicator)
        return;
    // Filled before the check below, because FreeIndicator clears the reference.
    indicator->SetFill(health);
    const ItemController* item = LiveItem();
    if (item == nullptr || !item->isHealthy())
        FreeIndicator();
}

bool SystemComponent::TargetPosition(Point& at) const {
    const ItemController* item = LiveItem();
    BattleState* state = BattleState::TryCurrent();
    if (item == nullptr || state == nullptr || !state->ships)
        return false;
    const Ship& ship = owner == Owner::theirs ? state->ships->theirShip : state->ships->ourShip;
    // The position comes from the simulation, so this also works for targets that are not towers.
    // HasItem guards the lookup after it, and `at` is left untouched whenever the result is false.
    if (!ship.HasItem(item->selectedTargetWId))
        return false;
    at = ToView(ship.item(item->selectedTargetWId).realPosition);
    return true;
}

void SystemComponent::MoveEffectOverTarget(float enemyLift) {
    TowerComponent* tower = TargetTower();
    if (tower == nullptr || !EffectObject)
        return;
    Engine::Vec3 at = tower->GetTransform().Position();
    // Only the enemy's effects are raised; ours sit exactly at the tower's position.
    if (owner == Owner::theirs)
        at.y += enemyLift;
    EffectObject->GetTransform().SetPosition(at);
}

void SystemComponent::PlayState(const char* name, float time) {
    // An animator that lacks the clip on layer 0 is left as it is, so views can ask for a state
    // without knowing their art.
    if (animator && animator->HasState(0, Engine::Animator::StringToHash(name)))
        animator->Play(name, 0, time);
}

void BubbleShieldComponent::startActivatingSystem() {
    SystemComponent::startActivatingSystem();
    PlayState("Activation", 0);
    MoveEffectOverTarget(0.1f);
}

void BubbleShieldComponent::getDecharged() {
    SystemComponent::getDecharged();
    PlayState("Deactivation", 0);
}

void BoosterComponent::Update() {
    // isAnimating makes the clip start once per activation, not on each frame; getDecharged clears
    // it for the next one.
    if (bound && health > 0 && state == State::Active && !isAnimating) {
        isAnimating = true;
        PlayState("Activation", 0);
        MoveEffectOverTarget(0.27f);
    }
    SystemComponent::Update();
}

void BoosterComponent::getDecharged() {
    SystemComponent::getDecharged();
    state = State::NotActive;
    isAnimating = false;
    PlayState("Deactivation", 0);
}

void HealerComponent::Update() {
    SystemComponent::Update();
    if (!bound)
        return;
    // Running out of health drops the state, so setActive has to be called again before the healer
    // counts as working.
    if (!(health > 0 && state == State::Active)) {
        state = State::NotActive;
        return;
    }
    if (!isAnimating) {  // never cleared: only the first activation starts the effect
        MoveEffectOverTarget(0.27f);
        if (EffectObject) {
            if (auto* particles = EffectObject->GetComponent<Engine::ParticleSystem>())
                particles->Play();
        }
        isAnimating = true;
    }
}

void RepairBotComponent::RepairNFlyAway() {
    if (Engine::TweenManager* tweens = TweensOf(GetEngine())) {
        // The bot springs to full size where a tween manager exists; otherwise it takes that size
        // at once.
        tweens->Scale(GetTransform(), {1, 1, 1}, 1)->SetEase(Engine::Ease::InOutElastic);
    } else {
        GetTransform().SetLocalScale({1, 1, 1});
    }
    if (_animator)
        _animator->SetTrigger("Repair");
}

void RepairBotComponent::FlyAway() {
    if (_animator)
        _animator->SetTrigger("Exit");
}

void RepairComponent::startActivatingSystem() {
    SystemComponent::startActivatingSystem();
    if (animator)
        animator->SetTrigger("Activate");
    TowerComponent* tower = TargetTower();
    Engine::GameEngine& engine = GetEngine();
    if (tower != nullptr && !EffectTemplate.empty() && engine.Templates().Contains(EffectTemplate)) {
        // The reference is kept so that aimAtTarget and getDecharged can reach the bot later.
        _effectInstance = engine.Instantiate(EffectTemplate, tower->GetTransform().Position(), 0);
    }
}

void RepairComponent::aimAtTarget(float) {
    state = State::SomethingInBetween;
    if (_effectInstance) {
        if (auto* bot = _effectInstance->GetComponent<RepairBotComponent>())
            bot->RepairNFlyAway();
    }
}

void RepairComponent::getDecharged() {
    SystemComponent::getDecharged();
    // A bot that aimAtTarget has already set to work gets no exit call. The state must be tested
    // before it is reset below, or each bot would look idle.
    if (state != State::SomethingInBetween && _effectInstance) {
        if (auto* bot = _effectInstance->GetComponent<RepairBotComponent>())
            bot->FlyAway();
    }
    state = State::NotActive;
    if (animator)
        animator->SetTrigger("Deactivate");
}

void TeslaComponent::startActivatingSystem() {
    // The base call is left out, so a tesla hangs no indicator on the tower.
    StartRoutine(MakeEffectNextFrame());
}

Engine::Routine TeslaComponent::MakeEffectNextFrame() {
    // The target is read a frame after the activation, so a selection that changes later in the
    // same frame still counts.
    co_await Engine::NextFrame{};
    Point at;
    Engine::GameEngine& engine = GetEngine();
    if (!TargetPosition(at) || EffectTemplate.empty() || !engine.Templates().Contains(EffectTemplate))
        co_return;
    engine.Instantiate(EffectTemplate, {at.x, at.y, 0}, 0);
}

void TeslaComponent::getDecharged() {
    SystemComponent::getDecharged();
    state = State::NotActive;
}

void BubbleShieldComponent::shoot() {
    if (EffectAnimator)
        EffectAnimator->SetTrigger("Absorb");
}

void WeaponComponentAntiMissile::setShieldActive() {
    // The parameter and the state are checked separately, so an animator with just one of them
    // still reacts.
    if (AnimatorHas(GunStateHash))
        animator->SetInteger(GunStateHash, 2);
    if (animator && animator->HasState(0, Engine::Animator::StringToHash("ActiveState"))) {
        animator->Play("ActiveState", 0, 2.0f / 3.0f);
    }
}

}  // namespace Korvane::CxClient
