#pragma once

#include "client/net/NetCtrl.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {
class SOTutorialEventHandler;
}

namespace Korvane::CxClient::UI::MainMenu {

// The battle-pass button: its claim look while a prize of the pass can be claimed. It follows the
// answers that may change the record (profile, claimed reward, opened chest, command). Hidden
// for good in a menu visit before the tutorial's last battle.
class MainMenuBattlePassBtn : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> objNormal, objClaim;
    Engine::Ref<Engine::GameObject> crownCounter;  // scene data; not read here
    SOTutorialEventHandler* tutorial = nullptr;

    void SetObjectsActiveStatus();
    void ProfileReceived(const PacketRes& packet);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Korvane::CxClient::UI::MainMenu
