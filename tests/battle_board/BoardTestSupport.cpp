/*
 * Builds a complete battle around one Board and offers the helpers that tests use to touch it and
 * wait for it. The constructor works in a fixed order: camera, battle state and scope, the started
 * battle, then the scene and the board, which is linked to recording services before it is
 * activated. Profiles and parameters come from JSON files that are read once per process and
 * handed out as constants, so a test that needs different values changes a copy.
 */
#include "tests/battle_board/BoardTestSupport.h"

#include "battle/BoardModel.h"
#include "battle/NetCtrlBattle.h"
#include "battle/headless/BattleRunner.h"

namespace Korvane::CxClient::Testing {

namespace {

std::string Content(const std::string& name) {
    return std::string(CX_SOURCE_DIR) + "/assets/CacheDefaultValues/" + name;
}

}  // namespace

const GameParam& DefaultGameParam() {
    static const GameParam param = [] {
        GameParam p = ReadJsonFile<GameParam>(Content("GameParam.json"));
        // An enemy route present in the file is kept; just a missing or empty one is derived by
        // mirroring ours.
        if (p.pirateRoutePointsOurs && (!p.pirateRoutePointsTheirs || p.pirateRoutePointsTheirs->empty())) {
            p.pirateRoutePointsTheirs = BoardModel::MirrorRoute(*p.pirateRoutePointsOurs);
        }
        return p;
    }();
    return param;
}

// Any owner other than theirs receives our profile. The first call loads both files, whichever
// side is asked for.
const PlayerProfile& DefaultProfile(Owner owner) {
    static const PlayerProfile ours = ReadJsonFile<PlayerProfile>(Content("OurProfile.json"));
    static const PlayerProfile theirs = ReadJsonFile<PlayerProfile>(Content("EnemyProfile.json"));
    return owner == Owner::theirs ? theirs : ours;
}

BoardFixture::BoardFixture(CxShared::GameMode mode, PlayerProfile own, GameParam gameParam,
                           ITutorial* modelTutorial, IBoardTutorial* boardTutorial,
                           IBoardTutorialUi* tutorialUi)
    : param(std::move(gameParam)) {
    auto cam = engine.CreateObject("Battle Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({7, 3, 0});
    camera = &cam->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(8);

    BattleServices services;
    services.view = &view;
    services.board = &BoardRelay::Shared();
    services.cache = &cache;
    services.clock = &clock;
    services.log = &log;
    services.tutorial = modelTutorial;
    state = std::make_unique<BattleState>(param, services);
    // startBattleFromServer receives no state argument, so the state and its scope have to exist
    // before that call.
    scope = std::make_unique<BattleScope>(*state);
    CxShared::StartBattleResponse start;
    start.yourProfile = std::move(own);
    start.theirProfile = DefaultProfile(Owner::theirs);
    start.mode = mode;
    NetCtrlBattle::startBattleFromServer(start);

    auto root = engine.CreateObject("BattleScene");
    BoardScene scene = BuildDefaultBoardScene(engine, *root, param);
    auto boardObject = engine.CreateObject("Board", root.Get());
    // The object stays inactive while Board is added, so the scene and links from Configure are in
    // place before activation starts the component.
    boardObject->SetActive(false);
    board_ = &boardObject->AddComponent<Board>();
    BoardLinks links;
    links.view = &view;
    links.presentation = &shown;
    links.network = &network;
    links.host = &host;
    links.tutorial = boardTutorial;
    links.tutorialUi = tutorialUi;
    board_->Configure(std::move(scene), links);
    boardObject->AddComponent<BattleTickDriver>();
    boardObject->SetActive(true);
    runner.Step();
}

// The destructor's body runs before the members are destroyed, so the engine and the battle state
// still exist while the board tears down. A test may have destroyed the board already, hence the
// null check.
BoardFixture::~BoardFixture() {
    // The scene goes before the battle state, as a scene change does.
    if (Board* b = Board::instance())
        engine.DestroyImmediate(&b->GetGameObject());
}

// Input works in screen points, so the world position goes through the camera first. Press and
// release get a frame each, which means that one touch advances the battle by two frames.
void BoardFixture::TouchAt(float x, float y) {
    const Engine::Vec2 screen = camera->WorldToScreenPoint({x, y, 0});
    presentation.GetInput().PointerDown(0, screen);
    runner.Step();
    presentation.GetInput().PointerUp(0, screen);
    runner.Step();
}

void BoardFixture::TouchAt(const GameObject& object) {
    const Engine::Vec3 p = object.GetTransform().Position();
    TouchAt(p.x, p.y);
}

void BoardFixture::RunUntilDealt() {
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            // The deal counts as finished when the last card's object hangs under its own socket,
            // index 3 for a hand of four. The emptiness test must come before back() and size() -
            // 1, which are invalid on an empty hand.
            return Board::_battleStarted() && board().CardsInHandObjs.size() == board().CardsInHand.size() &&
                   !board().CardsInHand.empty() && board().CardsInHandObjs.back() &&
                   board().CardsInHandObjs.back()->GetTransform().Parent() ==
                       &board().Scene().cardsSocket[board().CardsInHand.size() - 1]->GetTransform();
        },
        15.0));
}

// Gives the deck index of the first match in hand order, not its place in the hand, or -1 if the
// class is absent.
int BoardFixture::HandCardOfClass(ItemClass cls) const {
    for (int index : board_->CardsInHand) {
        if (board_->GetItemConfig(index).itemClass == cls)
            return index;
    }
    return -1;
}

}  // namespace Korvane::CxClient::Testing
