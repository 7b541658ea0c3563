#pragma once
// The card level-up screen, opened on the screen stack after an upgrade: the upgraded card, one
// line per numeric stat that changed (printed one after the other as the card preview animation
// asks, then counted up), the player's experience bar filling by the upgrade's experience when the
// first experience particle arrives, and the tap-to-continue text. A tap while the preview still
// enters skips to the end. Nothing here changes the player record.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/app/animation/AnimationEventHelper.h"
#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "client/app/presentation/ParticleAttractor.h"
#include "client/collection/info/ItemDisplay.h"
#include "client/collection/upgrade/PanelUpgradeStatLine.h"
#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::DeckSelectionV2 {

struct UIDataPanelUpgrade {
    std::shared_ptr<const ItemController> Item;  // at its new level
    std::vector<UIDataPanelUpgradeStatLine> StatList;
    int PlayerLvl = 0;             // before the upgrade
    int PlayerXP = 0;              // inside that level, before the upgrade
    int LvlUpgradeRequiredXP = 0;  // the level's span
    int AddedXP = 0;
};

class PanelUpgrade : public Engine::Component {
public:
    using AnimationEventMsg = AnimationEventHelper::AnimationEventMsg;
    enum class AnimatorStateUnitPreview { Entrance = 0, Idle = 1 };
    enum class AnimatorParameterUnitPreview { Entrance = 0, Skip = 1 };
    static constexpr const char* kLevelFormatPrefix = "LVL. ";

    Engine::Ref<Engine::UiImage> cardImage, cardBorder, classIcon, xpBar;
    Engine::Ref<Engine::Animator> cardPreviewAnimator;
    Engine::Ref<AnimationEventHelper> cardPreviewEvents;  // on the preview animator's object
    Engine::Ref<Engine::LocalizedLabel> cardTitle;
    Engine::Ref<Engine::UiText> cardLevelText, xpText, playerLevelText;
    Engine::Ref<Engine::GameObject> statLineHolder, tapToContinue;
    // The line template's address per language code, and the one for every other language.
    std::map<std::string, std::string> lineTemplates;
    std::string defaultLineTemplate;
    Engine::Ref<Engine::Button> background;
    Engine::Ref<Engine::ParticleAttractor> xpAttractor;
    Engine::Ref<Engine::AudioSource> successSound;  // as the upgraded card is shown
    float IncreaseNumberDuration = 1;
    const SOMapLocalizeItemStat* statNameMap = nullptr;
    const SOMapSpriteRarity* boarderImageMap = nullptr;
    const SOMapSpriteItemClass* itemTypeImageMap = nullptr;
    const SOMapSpriteWeaponType* portraitMap = nullptr;

    void SetSpriteSource(UI::ISpriteSource* source) { sprites_ = source; }

    void ShowUpgradePanel(const ItemController& item, int addedXP, int previousLvl);
    void ShowUpgradePanel(UIDataPanelUpgrade data);
    void BtnBackground_OnClick();

    // The indices, in order, of the numeric rows whose value moved by more than 0.01.
    static std::vector<std::size_t> GetModifiedStatsIdx(
        const std::vector<const ItemInfoStatFloat*>& current,
        const std::vector<const ItemInfoStatFloat*>& previous);

    const UIDataPanelUpgrade* Data() const { return _data ? &*_data : nullptr; }
    // The screen's stat lines, hidden ones included.
    std::vector<PanelUpgradeStatLine*> Lines() const;
    AnimatorStateUnitPreview PreviewState() const;

    // The moments of the card preview animation and the attractor's first arrival.
    void StatLine_OnLineAnimationFinished();
    void OnIncreaseUnitLvlFinished();
    void FirstParticleAttracted();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LocalizeEvent();
    void SetCardLevel(int level);
    void DestroyLines();
    Engine::Routine CreateLines();
    Engine::Routine StartIncreaseStat();
    Engine::Routine StartIncreasePlayerXP();
    Engine::Routine Skip();
    void OnPreviewEvent(KSystem::Events::EventSender, Engine::Animator* const&);
    void OnLevelEvent(KSystem::Events::EventSender, Engine::Animator* const&);

    std::optional<UIDataPanelUpgrade> _data;
    std::string templateLine_;
    int _lastPrintedStatIdx = -1;
    std::unique_ptr<InfoPanel::ItemDisplay> display_;
    UI::ISpriteSource* sprites_ = nullptr;  // none: the client's default
    int languageToken_ = 0;
    Engine::SubscriptionId attracted_ = 0;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
