#pragma once
// The leaderboard screen: asks for the ranking on GetLeaderBoard when shown and lists one row per
// ranked player once the cached leaderboard changes, the player's own row highlighted by rank,
// and the player's own position in a row of its own. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/menu/leaderboard/PanelLeaderboardRow.h"
#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::UI {

// A template chosen by the current language, with the one used for any other language.
struct LocalizedTemplate {
    std::vector<std::pair<std::string, TemplateReference>> byLanguage;
    TemplateReference fallback;

    const TemplateReference& For(const std::string& language) const;
};

class PanelLeaderboard : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _content;
    LocalizedTemplate _localizeItemRow;
    // The own position: the left-to-right row and the right-to-left one; the one of the current
    // language's direction stays visible.
    Engine::Ref<PanelLeaderboardRow> _myPositionEn, _myPositionFa;
    Engine::Ref<Engine::GameObject> loading;

    // Takes the row template of the current language; runs at the screen's first frame.
    void SetRowTemplate();
    void DataReceived();
    bool ReadyForInitializing() const { return _readyForInitialize; }
    const TemplateReference& RowTemplate() const { return _itemRowTemplate; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine Initialize();
    bool RightToLeft();

    TemplateReference _itemRowTemplate;
    bool _readyForInitialize = false;
    Engine::SubscriptionId changed_ = 0;
    Engine::RoutineHandle initializing_{};
};

}  // namespace Korvane::CxClient::UI
