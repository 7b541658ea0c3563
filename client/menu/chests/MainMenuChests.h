#pragma once
// The chest slots of the main menu: child i of the slots object is slot i of the player record.

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxClient::UI::MainMenu {

// The chest of one slot: Idle while the keys are short, Ready when they suffice, with an entrance
// when it has just filled its slot.
class MainMenuChest : public Engine::Component {
public:
    static constexpr float kEntranceSeconds = 0.1f;
    static const int Idle, Ready, Entrance, EntranceToReady, EntranceToIdle;

    Engine::Ref<Engine::Animator> animator;

    void SetIdle();
    void SetReady();
    void SetEntrance();
    void SetIdleAfterEntrance();
    void SetReadyAfterEntrance();
    // The trigger fired again when shown; -1: none.
    int Trigger() const { return _trigger; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Fire(int trigger);
    Engine::Routine TriggerAnimationAfterEntrance(int trigger);

    int _trigger = -1;
};

class MainMenuChests : public Engine::Component {
public:
    // One chest template per chest type, from Bronze (0) upwards.
    std::vector<TemplateReference> chestTemplates;
    Engine::Ref<UIComponent> chestInfoPanel;

    // The button of a slot: its argument is the slot's node.
    void Clicked(Engine::GameObject& chest);
    // Brings the slots in line with the cached record (a route listener; the packet is not read).
    void UpdateChests(const CxShared::PacketRes& response);
    void UpdateChests();
    // The chest shown in slot i, or null.
    MainMenuChest* ChestAt(int index) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InstantiateChest(int index);
    void SetChestAnimation(CxShared::ChestType type, bool entranceAnimation, MainMenuChest& chestObject);

    bool listening_ = false;
};

}  // namespace Korvane::CxClient::UI::MainMenu
