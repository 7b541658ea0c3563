#pragma once
// The one full-screen reveal of a chest's rewards: the chest model, then one page per reward on
// each tap, then every reward together in a grid, and a last tap closes it. It is opened and
// initialised with the chest type as soon as the player asks for a chest; the server's OpenChest
// answer fills it. Without rewards within 5 s it closes itself. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "client/app/Singletons.h"
#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOCollections.h"
#include "client/app/data/SOMaps.h"
#include "client/menu/chestopen/Chest.h"
#include "client/menu/chests/IChestOpenScreen.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "shared/model/profile/RewardItem.h"

class UnitCardRewardPage;

namespace Korvane::CxClient {
class SOTutorialEventHandler;
}

namespace Korvane::CxClient::UI {

class PanelChestOpen : public Utility::Singleton::SingletonExistingComponent<PanelChestOpen>,
                       public IChestOpenScreen {
public:
    static constexpr const char* kScreenType = "PanelChestOpen";
    static constexpr float kFillWaitSeconds = 5.0f;
    static constexpr float kPageLeaveSeconds = 2.0f;

    std::vector<TemplateReference> _chestTemplates;  // by ChestType
    TemplateReference itemTemplate;
    Engine::Ref<Engine::GameObject> rewardsContainerSingle, rewardsContainerGrid, _chestSocket;
    Engine::Ref<UIComponent> selfUiComponent;
    SOTutorialEventHandler* _tutorialHandler = nullptr;
    std::vector<TemplateReference> cardTemplates;  // by rarity - 1; coins and gems use entry 0
    Engine::Ref<Engine::AudioSource> cardOutAudio;
    float FirstDelay = 2.3f, BetweenCardDelay = 0.5f, BetweenCardGridDelay = 0.2f;
    Engine::Ref<Engine::GameObject> consumedKeysObject;
    Engine::Ref<Engine::UiText> KeysCount, KeysCountEn;
    const SOSpriteCollection* _cardSprites = nullptr;
    // The pictures of cards and currencies by kind, used when no _cardSprites collection is given.
    const SOMapSpriteWeaponType* cardPortraits = nullptr;
    const SOMapSpriteCurrency* currencySprites = nullptr;

    void Init(CxShared::ChestType chestType) override;
    // The OpenChest answer's rewards.
    void Fill(const std::vector<CxShared::RewardItem>& rewards);
    // The full-screen tap area.
    void panelClicked();
    bool Filled() const { return _rewards.has_value(); }
    // Closed (or closing): a later answer needs a new screen.
    bool Closing() const { return closing_; }

    Chest* ChestModel() const { return _chest.Get(); }
    int ShownRewardsCount() const { return shownRewardsCount; }
    bool ClickEnabled() const { return clickEnabled; }

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    Engine::Routine WaitingForFill();
    Engine::Routine showFirstCard(float time);
    Engine::Routine showAStep(float time, int cnt);
    Engine::Routine _showGridsOneByOne();
    void showACard();
    void loadMenuScene();
    void BuildPage(const CxShared::RewardItem& reward, Engine::GameObject* parent, bool grid);
    UnitCardRewardPage* MakePage(std::size_t templateIndex, Engine::GameObject* parent, bool grid);
    SpriteReference FindSprite(const std::string& text) const;
    int RewardCount() const { return _rewards ? static_cast<int>(_rewards->size()) : 0; }

    std::optional<std::vector<CxShared::RewardItem>> _rewards;
    Engine::Ref<Chest> _chest;
    int shownRewardsCount = 0;
    bool clickEnabled = false;
    int _gridCounter = 0;
    bool closing_ = false;
    Engine::SubscriptionId closed_ = 0;
};

}  // namespace Korvane::CxClient::UI
