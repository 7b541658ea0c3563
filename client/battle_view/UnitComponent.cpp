/*
 * Shows one battle unit: hangs its health bar, eases its object toward the simulated position, and
 * plays its frozen look and its end. Binding comes first, because the per-frame step does nothing
 * without it. After that, setPosition supplies the goal and picks the walking state, and the step
 * closes the gap. The live record is looked up by id at each use; once it is gone, the view falls
 * back on the speed it was given and the last health it saw.
 */
#include "client/battle_view/UnitComponent.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "client/battle_view/GenericBar.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vec3;

namespace {

// Null when no battle is current, the pirate table is missing or the type lies outside it, so
// callers need a default of their own.
const CxShared::PirateConfig* ConfigOf(CxShared::PirateType type) {
    BattleState* state = BattleState::TryCurrent();
    const int i = static_cast<int>(type);
    if (state == nullptr || !state->param.pirates || i < 0 ||
        i >= static_cast<int>(state->param.pirates->size())) {
        return nullptr;
    }
    return &(*state->param.pirates)[static_cast<std::size_t>(i)];
}

Vec3 BarOffset(CxShared::PirateType type) {
    switch (type) {
        case CxShared::PirateType::Giant:
            return {-0.2f, 0.75f, 0};
        case CxShared::PirateType::Fly:
            return {0.2f, 0.3f, 0};
        default:
            return {0.1f, 0.5f, 0};
    }
}

}  // namespace

// Health counts only up to 9, which caps the scale at 1.5: health 1 gives 0.3, health 4 gives
// 0.75, and 9 or 20 both give 1.5.
float UnitComponent::BarWidthFactor(float configuredHealth) {
    return (std::min(configuredHealth, 9.0f) + 1.0f) * 0.15f;
}

std::string UnitComponent::BarTemplate(Owner owner) {
    return owner != Owner::ours ? "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Units_Enemy.prefab"
                                : "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Units_Player.prefab";
}

// The bound check keeps the initial id of -1 from being looked up. A slot can exist and still hold
// a null pointer, so both are tested.
const CxShared::Pirate* UnitComponent::LiveUnit() const {
    BattleState* state = BattleState::TryCurrent();
    if (state == nullptr || !state->ships || !bound_)
        return nullptr;
    auto* found = Battle::ship(owner_).pirates.Find(id_);
    return found != nullptr && *found ? found->get() : nullptr;
}

// The copies must be made before _initialize, which picks the bar's template by owner, its offset
// and width by type, and its level.
void UnitComponent::setUnitController(const CxShared::Pirate& p) {
    id_ = p.id;
    owner_ = p.owner;
    type_ = p.pirateType;
    level_ = p.level;
    bound_ = true;
    _initialize();
}

void UnitComponent::_initialize() {
    Engine::GameEngine& engine = GetEngine();
    const std::string address = BarTemplate(owner_);
    if (!engine.Templates().Contains(address))
        return;
    const Vec3 at = GetTransform().Position() + BarOffset(type_);
    healthBarObject = engine.Instantiate(address, {at.x, at.y, 0}, GetTransform().Rotation());
    if (!healthBarObject)
        return;
    if (Engine::Transform* root = healthBarObject->GetTransform().Find("Canvas/BarRoot")) {
        const CxShared::PirateConfig* config = ConfigOf(type_);
        Vec3 s = root->LocalScale();
        s.x *= BarWidthFactor(config != nullptr ? config->health : 1.0f);
        root->SetLocalScale(s);
    }
    if (auto* bar = healthBarObject->GetComponent<GenericBar>())
        bar->SetLevel(level_);
    healthBarObject->GetTransform().SetParent(&GetTransform(), true);
    setHealth(1);
}

// The value is kept even without a bar, because a kind's destruction may later ask for the last
// known health.
void UnitComponent::setHealth(float h) {
    knownHealth_ = h;
    if (!healthBarObject)
        return;
    if (auto* bar = healthBarObject->GetComponent<GenericBar>()) {
        bar->barMultiplier = 1;
        bar->barValue = h;
        bar->updateValue(true);
    }
}

void UnitComponent::Restart(const std::string& state) {
    if (animator && animator->HasState(0, Engine::Animator::StringToHash(state)))
        animator->Play(state, 0, 0);
}

// While animation 1 runs, neither goal nor facing changes, so the unit finishes its approach to
// the last goal.
void UnitComponent::setPosition(const Point& p) {
    if (activeAnimation == 1)
        return;
    target = {p.x, p.y, 0};
    const Vec3 at = GetTransform().Position();
    const float dx = p.x - at.x;
    const float dy = p.y - at.y;
    // The longer axis decides the facing, and a tie goes to the horizontal: a move of (1, 2) faces
    // Up, (2, 2) faces Right. Comparing with the current direction keeps repeated calls from
    // restarting the walk cycle.
    if (std::fabs(dy) > std::fabs(dx)) {
        if (dy > 0 && direction != Direction::Up) {
            Restart("Up");
            direction = Direction::Up;
        } else if (dy < 0 && direction != Direction::Down) {
            Restart("Down");
            direction = Direction::Down;
        }
    } else if (dx > 0 && direction != Direction::Right) {
        Restart("Right");
        direction = Direction::Right;
    } else if (dx < 0 && direction != Direction::Left) {
        Restart("Left");
        direction = Direction::Left;
    }
}

void UnitComponent::Update() {
    if (!bound_ || destroyed_)
        return;
    // Refreshed each frame while the record exists, so the last health is still known after the
    // simulation drops the unit.
    if (const CxShared::Pirate* unit = LiveUnit())
        knownHealth_ = unit->health;
    const Vec3 goal{target.x, target.y, target.y};  // depth follows y: lower units are nearer
    BattleState* state = BattleState::TryCurrent();
    const float boost = state != nullptr ? state->speedBoostForSessionRecovery : 1.0f;
    Engine::Transform& t = GetTransform();
    // Above a boost of 2 the view jumps straight to the goal instead of easing.
    if (boost > 2) {
        t.SetPosition(goal);
        return;
    }
    const Vec3 p = t.Position();
    const Vec3 gap = goal - p;
    const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    // Leaves early so that step / d below cannot divide by zero.
    if (d == 0) {
        t.SetPosition(goal);
        return;
    }
    float logicSpeed = logicSpeed_;
    if (const CxShared::Pirate* unit = LiveUnit(); unit != nullptr && state != nullptr) {
        logicSpeed = unit->getSpeed(state->param);
    }
    // The first part follows the unit's speed, the second closes 1/25 of the gap per frame, so a
    // view that lags far behind catches up faster. Speed 2, a frame of 0.02 s and a gap of 1 give
    // 0.02 + 0.04 = 0.06. A step that reaches the goal lands on it exactly, without overshoot.
    const float step = logicSpeed * speedConstant * GetEngine().Time().DeltaTime() + d / 25.0f;
    if (step >= 0 && d <= step) {
        t.SetPosition(goal);
    } else {
        t.SetPosition(p + gap * (step / d));
    }
}

Engine::Routine UnitComponent::FreezeAfterDelay() {
    co_await Engine::WaitForSeconds{0.2f};
    auto frozen = Engine::Material::Make(Engine::MaterialKind::Freeze, "Freeze");
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
        r->SetMaterial(frozen);
    // An effect that is already there is kept, so freezing again does not stack a second one.
    if (!freezeEffectTemplate.empty() && !freezeEffect &&
        GetEngine().Templates().Contains(freezeEffectTemplate)) {
        GameObject* anchor = CenterPointSocket ? CenterPointSocket.Get() : &GetGameObject();
        freezeEffect = GetEngine().Instantiate(freezeEffectTemplate, anchor);
    }
    if (animator)
        animator->SetSpeed(0.5f);
}

void UnitComponent::SetFreezed(bool isFreezed) {
    if (isFreezed) {
        freezeRoutine_ = StartRoutine(FreezeAfterDelay());
        return;
    }
    // Stops a freeze still in its 0.2 s wait; otherwise a quick thaw would be followed by the
    // frozen look.
    StopRoutine(freezeRoutine_);
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
        r->SetMaterial(nullptr);
    if (freezeEffect)
        GetEngine().Destroy(freezeEffect);
    freezeEffect = {};
    if (animator)
        animator->SetSpeed(1);
}

Vec3 UnitComponent::getCenterPosition() const {
    return CenterPointSocket ? CenterPointSocket->GetTransform().Position() : GetTransform().Position();
}

void UnitComponent::getDestroyed(bool explodeEnabled) {
    if (destroyed_)
        return;
    // Set before anything else, so a second call does nothing and the per-frame step stops moving
    // the object.
    destroyed_ = true;
    Engine::GameEngine& engine = GetEngine();
    if (explodeEnabled && !explosionEffect.empty() && engine.Templates().Contains(explosionEffect)) {
        // The effect is an object of its own rather than a child, so it can last 1.5 s although
        // the unit goes after 0.5 s.
        if (Ref<GameObject> effect = engine.Instantiate(explosionEffect, GetTransform().Position(), 0)) {
            engine.Destroy(effect, 1.5f);
        }
        if (explosionSound)
            explosionSound->Play();
    }
    if (auto* own = GetGameObject().GetComponent<Engine::SpriteRenderer>())
        own->SetEnabled(false);
    if (healthBarObject)
        healthBarObject->SetActive(false);
    engine.Destroy(&GetGameObject(), 0.5f);
}

}  // namespace Korvane::CxClient
