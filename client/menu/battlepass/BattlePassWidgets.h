#pragma once
// The battle pass screen's list builder and its widgets: the crown counter (also the main menu's),
// the limit marker, the season timer and the Gold/Free markers.

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/menu/MainMenuCounters.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shared/net/Packet.h"

namespace Korvane::CxClient::UI::BattlePass {

// One list entry per step, then a scroll to the first step still to claim.
class BattlePassUIConstructor : public Engine::Component {
public:
    static constexpr float kScrollSeconds = 0.4f;

    TemplateReference stepTemplate;  // a list item with BattlePassUIPrizeSection
    Engine::Ref<PoolScrollRect> scroll;

protected:
    void Start() override;
};

// The crowns gathered toward the next step ("left/price" and the fill); hidden once the crowns
// pay for every step. With autoSet it follows every profile answer.
class BattlePassUICrownCounter : public Engine::Component, public MainMenu::IBattlePassCrownCounter {
public:
    bool autoSet = false;
    Engine::Ref<Engine::UiImage> fill;
    std::vector<Engine::Ref<Engine::UiText>> txtProgresses;

    void Set(int crown) override;
    void AutoSet(const CxShared::PacketRes& packet);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

// Marks where the open steps end and covers the list from there on.
class BattlePassUILimitIndicator : public Engine::Component {
public:
    Engine::Ref<PoolScrollRect> scroll;
    Engine::Ref<Engine::RectTransform> indicator, cover;

protected:
    void Start() override;
};

// The time left in the season, each frame.
class BattlePassUISeasonTimer : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> textTimer;

protected:
    void Update() override;
};

// Shown exactly when (the player's track is Gold) equals statusWhenGold.
class BattlePassUIGoldIndicator : public Engine::Component {
public:
    bool statusWhenGold = true;

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient::UI::BattlePass
