#pragma once
// The battle scene controller: one per battle scene, reached as Board::instance(). It sets up
// both ships' scene objects, makes the scene object of every item the model places, reads the
// player's touches into selections and orders, keeps the card hand, shows the clock and the hull
// damage phases, and ends the battle with its report to the server. The battle model reaches it
// through BoardRelay (its IBoard); the model's state is the current BattleState.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleState.h"
#include "battle/BoardModel.h"
#include "battle/OfflineBot.h"
#include "client/app/tutorial/TutorialSubscription.h"
#include "client/battle/BoardLinks.h"
#include "client/battle/BoardScene.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "shared/random/Random.h"

namespace Korvane::CxClient {

using CxShared::BattleResult;
// The model's state type; inside Board the name BattleState is the local result.
using BattleModelState = BattleState;

class Board : public Engine::Component {
public:
    // The board of the current battle scene, or null.
    static Board* instance();
    // Ticks flow and cards are selectable only once input has been unlocked.
    static bool& _battleStarted();
    // The process-wide generator of the hand shuffle, seeded from the clock at first use.
    static CxShared::Random& rng();

    static constexpr int width = BoardModel::width;
    static constexpr float height = BoardModel::height;
    static constexpr float halfHeight = BoardModel::halfHeight;
    static constexpr float scale = BoardModel::scale;
    static constexpr float xBias = BoardModel::xBias;
    static constexpr float yBias = BoardModel::yBias;
    static constexpr int UnitTargetFakeId = 100;

    static Point locToCoordinate(Owner owner, float x, float y) {
        return BoardModel::locToCoordinate(owner, x, y);
    }
    static Location coordinateToLoc(Point crd) { return BoardModel::coordinateToLoc(crd); }
    static float pointDistance(const Point& a, const Point& b) { return BoardModel::pointDistance(a, b); }
    // "0" + s for a single character, else s.
    static std::string appendZeros(const std::string& s);
    // The clock text for battle time t (ms from the first tick): minutes and seconds left.
    static std::string ClockText(double timeFromStartOfBattle);
    // A hull's crown count: its damage phase in single precision.
    static int CrownCount(float hull);
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = rng().Next(n);
            n -= 1;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // Wiring, before the board's first frame.
    void Configure(BoardScene scene, BoardLinks links);
    const BoardScene& Scene() const { return scene_; }
    const BoardLinks& Links() const { return links_; }

    // Deck and configuration lookups of the own profile.
    WeaponType GetItemFromDeck(int indexInDeck) const;
    const ItemConfig& GetItemConfig(WeaponType type) const;
    const ItemConfig& GetItemConfig(int indexInDeck) const {
        return GetItemConfig(GetItemFromDeck(indexInDeck));
    }

    // Item placement: the model has chosen the slot; this makes the scene object.
    void OnItemInstantiated(Owner owner, int index, const ItemController& item);
    void DestroyWeapon(Owner o, int posIndex, float delay, int itemIndex);
    void KillAllPiratesNTowers(Owner loser);
    // The scene object made for an item slot, if any.
    GameObject* ItemObject(Owner owner, int index) const;

    // Time line and end of battle.
    void FreezeGame(bool functioninput) { FreezeTime = functioninput; }
    void updateTimer(double timeFromStartOfBattle, int timePaceIndex);
    void TriggerLast10Second();
    void TriggerTimesUp();
    // The phase's reactions; phase 3 also ends the battle with an explosion.
    void ShipDamagePhase(Owner owner, int phase);
    // The same reactions without ending the battle.
    void ShowDamagePhase(Owner owner, int phase);
    void EndBattle(Owner owner, bool explosion);
    void BattleResultReceived() { _battleResultReady = true; }
    bool BattleResultReady() const { return _battleResultReady; }
    void ForceConcludeBattle(float w);
    void showBattleResultPanel(Owner owner);
    void CheckAndSendBattleValidationResult(const std::string& battleId);
    void SetObjectActive(ObjectTitle title, bool active);
    void PlayTowerTargetAnimation(Owner side, int slot);

    // Input, hand and highlights.
    bool FreezeInput() const;
    void itemClicked(float i, float j);
    bool isSelectable(int itemIndexInDeck, Owner owner) const;
    void highlightTargets(int itemIndexInDeck);
    void removeHighlights();
    void removeCardHighlights();
    void UpdateHighlights();
    bool isTargatable(Owner targetOwner, int targetWId) const;
    void UpdateMana(int mana, int previousCardItemId);
    void EnqueueItem(int deckIndex) { bot.EnqueueItem(deckIndex); }

    // Scripted tutorial battles: the handler of every announced tutorial step.
    void CheckTutorialSteps(KSystem::Events::EventSender sender, const std::string& stepKey,
                            const CxShared::TutorialStep& step);
    void MoveToNextStepOfTutorial() { links_.tutorial->MoveNext(this); }

    // State (see the fields' comments in the board's documentation).
    BattleResult BattleState = BattleResult::InGame;
    float VersusDelay = 2;
    float TimePace = 1;
    bool _inVersusPanel = true;
    bool FreezeTime = false;
    std::vector<int> CardsInHand;
    std::vector<Ref<GameObject>> CardsInHandObjs;
    std::deque<int> CardsInQueue;
    int selectedWeapon = -1;
    std::vector<int> selectedTargets;
    Owner selectedTargetOwner = Owner::ours;
    int lastHighlightedCardIndexInDeck = -1;
    int anticipatedMana = 0;
    std::vector<int> TowerTargetFakeIds{200, 300, 400};
    double _gameStartTime = 0;
    bool _battleResultReady = false;
    bool last10SecTriggered = false;
    bool is2xShowen = false;
    int arenaIndex = 0;
    std::string clockText;
    OfflineBot bot{Owner::theirs};
    // Which hand socket, ship item slot or tower socket a tutorial action points at.
    std::map<SubscriptionName, int> _stepKey2ItemIdMapper{
        {SubscriptionName::A_Tower_Deployment, 3},
        {SubscriptionName::A_Tower_TargetSelection, 1},
        {SubscriptionName::A_Unit_Deployment, 0},
        {SubscriptionName::A_Unit_TargetSelection, 0},
        {SubscriptionName::A_Weapon_Click, 1},
        {SubscriptionName::A_Weapon_Target_Click, 3},
        {SubscriptionName::A_Unit_Deployment2, 6},
        {SubscriptionName::A_System_Click, 1},
        {SubscriptionName::A_System_Target_Click, 3},
        {SubscriptionName::A_Battle3_Tower_Deployment, 4},
        {SubscriptionName::A_Battle3_Tower_TargetSelection, 1}};
    int randomIndex = 3;
    // Name of the board object in the network state's actor text.
    std::string actorName = "Board";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetEnemySkin();
    void SetArena();
    void setUp();
    void PlaceBaseItems(Owner owner);
    void SendEndRequest(Owner loser);
    void DealCardObject(int handPosition, GameObject& card);
    void DressCard(GameObject& card, int indexInDeck);
    void ShowNextCard();
    const std::vector<std::string>& TableFor(Owner owner, bool towerClass) const;
    BoardSide& SideOf(Owner owner) { return owner == Owner::theirs ? scene_.enemy : scene_.ally; }
    Engine::Animator* AnimatorOf(const Ref<GameObject>& object) const;
    Ref<GameObject> Spawn(const std::string& address, GameObject* parent, Engine::Vec3 at, bool world);
    void DestroyObject(Ref<GameObject>& object);
    std::vector<Engine::Touch> EndedTouches() const;

    Engine::Routine VersusWait();
    Engine::Routine InputUnlock();
    Engine::Routine InstantiateItemView(Owner owner, int index, Ref<GameObject> object, Vector2 position);
    Engine::Routine DestroyWeaponWithDelay(Owner o, int posIndex, float delay, int itemIndex);
    Engine::Routine EndRequestWait(Owner loser);
    Engine::Routine ClosingWait(Owner loser, bool explosion);
    Engine::Routine NoAnswerWait();
    Engine::Routine ForceConclude(float w);
    Engine::Routine ValidationWait(std::string battleId);
    Engine::Routine InitCardsAfterIntro();
    Engine::Routine InitCardsView(int updateCard, int previousCard);
    Engine::Routine MoveCardIn(Ref<GameObject> card, int position);

    // Scripted tutorial battles.
    void ShowStepDialog(const CxShared::TutorialStep& step, std::function<void()> onClick);
    void IntroClickRule();
    void AddScriptedOrder(int gid, int tid, double tm);
    void SetTutorialObjectActive(int index, bool active);
    Vector2 SlotPosition(Owner owner, int slot) const;
    Engine::Routine WaitThenAdvance(float seconds);
    // Whether the card of a hand position has been dealt and has come to rest in its socket.
    bool HandCardInPlace(int handPosition) const;
    // A pointer at what is not there yet (a card still to be dealt, an item still to be placed):
    // the step again once `ready` holds.
    Engine::Routine StepWhenReady(std::string stepKey, CxShared::TutorialStep step,
                                  std::function<bool()> ready);
    Engine::Routine RemindUnitDeployement(float additionalWaiting);
    Engine::Routine Battle1Intro(CxShared::TutorialStep step);
    Engine::Routine Battle1IntroPart2();
    Engine::Routine Battle2Intro(CxShared::TutorialStep step);
    Engine::Routine Battle3Intro(CxShared::TutorialStep step);
    Engine::Routine Battle3DeployTower(CxShared::TutorialStep step);

    BoardScene scene_;
    BoardLinks links_ = BoardLinks{}.Resolved();
    // Scene objects of the placed items, per side and item index.
    std::vector<Ref<GameObject>> itemObjects_[2];
    bool registered_ = false;
    TutorialStepBus* subscribedTo_ = nullptr;
};

}  // namespace Korvane::CxClient
