#pragma once
// The profile screen of the player (bio editable) or of another player (read-only, fetched on
// GetOtherPlayersProfile when the screen asks for it), and its statistic lines. The records live
// in the client data cache: the own one, and the enemy one for the last other player looked at.
// Main thread only.

#include <vector>

#include "client/app/data/SOMaps.h"
#include "client/app/tools/Loading.h"
#include "client/app/utility/PlayerProfileParameter.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Selectable.h"
#include "shared/model/Owner.h"

namespace Korvane::CxClient::UI::PlayerProfile {

class PlayerProfileUI : public Engine::Component {
public:
    CxShared::Owner owner = CxShared::Owner::ours;
    bool requestForProfileOnOpen = false;
    Engine::Ref<Engine::UiText> playerName;
    Engine::Ref<Engine::InputField> bioInputField;
    Engine::Ref<Tools::Loading> loading;
    std::vector<Engine::Ref<Engine::GameObject>> objectsToControlActiveStatus;

    void InitPlayerInfo();
    // The own bio, when edited, through the command "UpdateBio".
    void UpdatePlayerProfileOnServer();
    // An emptied name field shows the record's name again.
    void PlayerNameUpdated(const std::string& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    Engine::SubscriptionId changed_ = 0;
};

// One statistic of the owner's record, with its title when `withTitle`.
class ProfileParameterUI : public Engine::Component {
public:
    PlayerProfileParameter type = PlayerProfileParameter::TotalBattle;
    bool withTitle = false;
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> valueText;
    CxShared::Owner owner = CxShared::Owner::ours;
    const SOMapLocalizeProfileParameter* titleMap = nullptr;

    void Set();
    // Copies the statistic's text to the system clipboard.
    void Copy();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The text, or nothing (logged) when the record or the configuration cannot give it.
    std::optional<std::string> Text() const;

    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient::UI::PlayerProfile
