/*
 * Builds a running battle without a window whose view is the real facade, for the view tests to
 * act on. The fixture registers the templates, prepares the view and its hull bars, starts a
 * battle from recorded profiles and then binds the starting items. Later items go through Place,
 * which hands a card to the board model; the model reports back to SceneBoard, and that makes the
 * object and binds it to its slot. The ships are reached through static battle calls, so they can
 * be used only while the fixture's battle scope exists.
 */
#include "tests/battle_view/ViewTestSupport.h"

#include <algorithm>

#include "battle/BoardModel.h"
#include "battle/NetCtrlBattle.h"
#include "battle/headless/BattleRunner.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/ViewAssets.h"

namespace Korvane::CxClient::Testing {

namespace {

std::string DataPath(const std::string& name) {
    return std::string(CX_SOURCE_DIR) + "/tests/battle/data/" + name;
}

}  // namespace

const GameParam& ViewTestParam() {
    // The file is read once, on first use, and the same constant object then serves every test in
    // the process.
    static const GameParam param = [] {
        GameParam p = ReadJsonFile<GameParam>(DataPath("test_game_param.json"));
        // Their route is derived from ours and replaces whatever the file gives for it. The file
        // must contain our route, since it is dereferenced here.
        p.pirateRoutePointsTheirs = BoardModel::MirrorRoute(*p.pirateRoutePointsOurs);
        return p;
    }();
    return param;
}

// Both profiles are read once, at the first call for either. Any owner other than theirs,
// Owner::none included, gets ours.
const PlayerProfile& ViewTestProfile(Owner owner) {
    static const PlayerProfile ours = ReadJsonFile<PlayerProfile>(DataPath("test_profile_ours.json"));
    static const PlayerProfile theirs = ReadJsonFile<PlayerProfile>(DataPath("test_profile_theirs.json"));
    return owner == Owner::theirs ? theirs : ours;
}

void SceneBoard::OnItemInstantiated(Owner owner, int index, const ItemController& item) {
    const bool tower = item.getItemClass() == ItemClass::Tower;
    // A tower takes its template from the table opposite to its slot's side, other items from the
    // table of their own side. Our cannon gives false != false, so our table; our tower gives
    // false != true, so the enemy table; their tower gives true != true, so ours.
    const bool enemyTable = (owner == Owner::theirs) != tower;
    const std::string address = ItemTemplate(enemyTable, static_cast<int>(item.weaponType));
    Engine::Ref<Engine::GameObject> object =
        engine_.Instantiate(address, {item.realPosition.x, item.realPosition.y, 0}, 0);
    // The reset comes first so that the slot forgets any earlier object before the new one is
    // bound. After initObjects it would wipe the new binding.
    view_.resetItemView(owner, index);
    view_.initObjects(owner, index, item, item.owner, object.Get(), IView::pToV2(item.realPosition),
                      enemyTable);
}

// Needs a started battle in scope, because the ships come from the static Battle::ship. The table
// follows the side alone here, without the switch for towers made in OnItemInstantiated.
void PlaceStartingItems(Engine::GameEngine& engine, View& view) {
    for (Owner o : {Owner::ours, Owner::theirs}) {
        Ship& s = Battle::ship(o);
        const int count = o == Owner::ours ? std::min(3, s.itemCount()) : s.itemCount();
        for (int i = 0; i < count; ++i) {
            const ItemController& item = s.item(i);
            const std::string address = ItemTemplate(o == Owner::theirs, static_cast<int>(item.weaponType));
            Engine::Ref<Engine::GameObject> object =
                engine.Instantiate(address, {item.realPosition.x, item.realPosition.y, 0}, 0);
            view.initObjects(o, i, item, o, object.Get(), IView::pToV2(item.realPosition),
                             o == Owner::theirs);
        }
    }
}

void DressHullBars(Engine::GameEngine& engine, View& view) {
    for (Owner o : {Owner::ours, Owner::theirs}) {
        Engine::Ref<Engine::GameObject> bar =
            engine.CreateObject(o == Owner::ours ? "OurHealthBar" : "TheirHealthBar");
        bar->GetTransform().SetLocalPosition({6.5f, o == Owner::ours ? -0.2f : 9.4f, 0});
        BuildShipHealthBar(*bar, o == Owner::theirs);
        view.SetHullBar(o, bar.Get());
    }
}

ViewFixture::ViewFixture(bool offline) {
    RegisterBattleViewTemplates(engine);
    view.SetHighlightTemplates(ViewAssets::TargetableHighlight, ViewAssets::SelectableHighlight);
    // The ship views exist only after this call, so it has to precede the hull bars, which are
    // handed to them.
    view.initView();
    DressHullBars(engine, view);
    BattleServices services;
    services.view = &view;
    services.board = &board;
    services.log = &log;
    services.clock = &clock;
    state = std::make_unique<BattleState>(ViewTestParam(), services);
    // The scope must be in place before the battle is started: startBattleFromServer is static and
    // is passed no state.
    scope = std::make_unique<BattleScope>(*state);
    CxShared::StartBattleResponse start;
    start.yourProfile = ViewTestProfile(Owner::ours);
    start.theirProfile = ViewTestProfile(Owner::theirs);
    start.mode = offline ? CxShared::GameMode::PVE : CxShared::GameMode::PVP;
    NetCtrlBattle::startBattleFromServer(start);
    // The board's set-up: our base and base towers, and every item of the enemy ship.
    PlaceStartingItems(engine, view);
}

ViewFixture::~ViewFixture() {
    // The scope was built on the state and so goes before it. Both go before the view, board, log
    // and clock, whose addresses the state was given.
    scope.reset();
    state.reset();
}

int ViewFixture::FirstSlotOf(Owner o, ItemClass cls) {
    Ship& s = ship(o);
    for (int i = 0; i < s.itemCount(); ++i) {
        // Base towers are passed over because both sides may have them from the start, and a slot
        // without a view is passed over even if its item matches.
        if (s.item(i).getItemClass() == cls && s.item(i).weaponType != WeaponType::BaseTower &&
            view.ItemAt(o, i) != nullptr) {
            return i;
        }
    }
    return -1;
}

int ViewFixture::Place(Owner o, WeaponType kind, int posIndex) {
    CxShared::Item card;
    card.weaponType = kind;
    card.level = 1;
    card.owner = o;
    const ItemController reference(card);
    // Position 0 becomes column 1 and position 1 becomes column 2, both in row 1, so tests that
    // place two items on one side give them different positions.
    const Point at = BoardModel::locToCoordinate(o, 1.0f + static_cast<float>(posIndex), 1.0f);
    return BoardModel::InstantiateItem(reference, o, at, posIndex);
}

}  // namespace Korvane::CxClient::Testing
