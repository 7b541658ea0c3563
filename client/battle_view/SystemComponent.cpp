#include "client/battle_view/SystemComponent.h"

#include "client/battle/BattleState.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

void SystemComponent::Awake() {
    Engine::GameEngine& engine = GetEngine();
    if (!engine.Templates().Contains(ViewAssets::Battery)) return;
    const Engine::Vec3 at = GetTransform().Position();
    _barInstance = engine.Instantiate(ViewAssets::Battery, {at.x, at.y + 0.25f, 0}, GetTransform().Rotation());
    if (_barInstance) _barInstance->GetTransform().SetParent(&GetTransform(), true);
}

void SystemComponent::setOwner(Owner o) {
    NonTowerComponent::setOwner(o);
    if (o == Owner::theirs && _barInstance) _barInstance->SetActive(false);
}

void SystemComponent::setLevel(int l) {
    NonTowerComponent::setLevel(l);
    Engine::GameEngine& engine = GetEngine();
    if (!_levelObj && engine.Templates().Contains(ViewAssets::WeaponsAndSystemsLevel)) {
        _levelObj = engine.Instantiate(ViewAssets::WeaponsAndSystemsLevel, &GetGameObject());
        if (_levelObj) {
            _levelObj->GetTransform().SetLocalPosition(owner == Owner::theirs ? Engine::Vec3{0.035f, 0.085f, 0}
                                                                              : Engine::Vec3{0, 0.166f, 0});
        }
    }
    if (_levelObj) {
        if (auto* badge = _levelObj->GetComponent<WeaponsSystemsLevel>()) badge->SetLevelNumber(l);
    }
}

TowerComponent* SystemComponent::TargetTower() const {
    const ItemController* item = LiveItem();
    if (item == nullptr || facade == nullptr) return nullptr;
    auto* tower = dynamic_cast<TowerComponent*>(facade->ItemAt(owner, item->selectedTargetWId));
    return tower;
}

void SystemComponent::startActivatingSystem() {
    Engine::GameEngine& engine = GetEngine();
    const std::string address = ViewAssets::TowerIndicator(weaponType);
    TowerComponent* tower = TargetTower();
    if (tower == nullptr || !engine.Templates().Contains(address)) return;
    Ref<GameObject> o = engine.Instantiate(address);
    if (!o) return;
    auto* ind = o->GetComponent<InGameIndicator>();
    const int place = tower->AddIndicator(*o);
    if (ind == nullptr || place < 0) {
        tower->RemoveIndicator(place);
        engine.Destroy(o);
        return;
    }
    FreeIndicator();
    ind->indicatorIndexInTowerStack = place;
    indicator = Ref<InGameIndicator>(ind);
}

void SystemComponent::FreeIndicator() {
    if (!indicator) return;
    if (TowerComponent* tower = TargetTower()) tower->RemoveIndicator(indicator->indicatorIndexInTowerStack);
    GetEngine().Destroy(&indicator->GetGameObject());
    indicator = {};
}

void SystemComponent::Update() {
    NonTowerComponent::Update();
    if (!indicator) return;
    indicator->SetFill(health);
    const ItemController* item = LiveItem();
    if (item == nullptr || !item->isHealthy()) FreeIndicator();
}

void BubbleShieldComponent::startActivatingSystem() {
    SystemComponent::startActivatingSystem();
    if (animator && animator->HasState(0, Engine::Animator::StringToHash("Activation"))) {
        animator->Play("Activation", 0, 0);
    }
    if (TowerComponent* tower = TargetTower(); tower != nullptr && EffectObject) {
        Engine::Vec3 at = tower->GetTransform().Position();
        if (owner == Owner::theirs) at.y += 0.1f;
        EffectObject->GetTransform().SetPosition(at);
    }
}

void BubbleShieldComponent::getDecharged() {
    SystemComponent::getDecharged();
    if (animator && animator->HasState(0, Engine::Animator::StringToHash("Deactivation"))) {
        animator->Play("Deactivation", 0, 0);
    }
}

void BubbleShieldComponent::shoot() {
    if (EffectAnimator) EffectAnimator->SetTrigger("Absorb");
}

void WeaponComponentAntiMissile::setShieldActive() {
    if (AnimatorHas(GunStateHash)) animator->SetInteger(GunStateHash, 2);
    if (animator && animator->HasState(0, Engine::Animator::StringToHash("ActiveState"))) {
        animator->Play("ActiveState", 0, 2.0f / 3.0f);
    }
}

}  // namespace Korvane::CxClient
