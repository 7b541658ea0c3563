/*
 * Drives a battle from its start to its last tick. startBattleFromServer resets the state and
 * builds both ships; after that, Update releases time ticks one by one, made locally when offline
 * or taken from the queue that OnTimeReceived fills when online. receiveTimeFromServer turns a
 * tick into game progress: pace, tie-breaker, timer, due events and crew grants, in that order.
 * The parts share the current BattleState, and its inBattle flag stops the ticks once the battle
 * ends.
 */
#include "battle/NetCtrlBattle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/BoardModel.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/ItemFactory.h"
#include "battle/OrderCard.h"
#include "battle/TickWatch.h"
#include "battle/TimeModule.h"
#include "shared/rules/TutorialBattles.h"

namespace Korvane::CxClient {

namespace {

BattleEvent DeployCrewFor(Owner owner) {
    BattleEvent e;
    e.eid = 0;
    e.t = EventType::DeployCrew;
    e.o = owner;
    e.gid = 0;
    // Stamped 150 ahead of the current timestamp. The tick that adds the event has already run its
    // due events, so the grant is left for a later tick.
    e.tm = EventHandler::globalCurrentTimestamp() + 150;
    e.v = 0;
    e.tid = 0;
    return e;
}

// Queues the items of a ship that reached LoadingCargo, each once per battle.
void QueueLoadedItems(Ship& ship, std::deque<int>& queue, std::vector<int>& seen, bool& nonEmpty,
                      bool showOnView) {
    for (int i = 0; i < ship.itemCount(); ++i) {
        const ItemController& item = ship.item(i);
        // Items are remembered by slot index, so one that returns to LoadingCargo later is not
        // queued again.
        if (std::find(seen.begin(), seen.end(), i) != seen.end() ||
            item.getItemState() != ItemState::LoadingCargo || item.weaponType == WeaponType::Base ||
            item.weaponType == WeaponType::BaseTower || item.getItemClass() == ItemClass::Tower) {
            continue;
        }
        seen.push_back(i);
        if (showOnView)
            Views().setQNumber(ship.owner, i, static_cast<int>(queue.size()));
        queue.push_back(i);
    }
    if (!queue.empty())
        nonEmpty = true;
}

// A tie would give theirs, so callers ask only when the phases differ.
Owner HigherPhase(const ShipConfigs& ships) {
    return ships.ourShip.GetHealthPhase() > ships.theirShip.GetHealthPhase() ? Owner::ours : Owner::theirs;
}

}  // namespace

// Returns null when the configuration is usable, otherwise the reason for the log. Two segments
// are the minimum because the tie-breaker is the next-to-last one and is indexed as count - 2.
const char* NetCtrlBattle::CheckBattleConfig(const GameParam& param) {
    if (!param.timePace || param.timePace->size() < 2)
        return "fewer than two time pace segments";
    // Lists the rules index by kind need an entry for every kind.
    if (!param.items || param.items->size() < 40)
        return "an item kind has no configuration";
    if (!param.pirates || param.pirates->size() < 11)
        return "a unit kind has no configuration";
    if (!param.pirateRoutePointsOurs || !param.pirateRoutePointsTheirs ||
        param.pirateRoutePointsOurs->empty() || param.pirateRoutePointsTheirs->empty()) {
        return "no unit routes";
    }
    return nullptr;
}

// Gives the last segment that has started, which relies on ascending start times. With starts 0,
// 60000 and 120000, an elapsed 75000 gives 1 and exactly 120000 gives 2; a time before the first
// start gives 0.
int NetCtrlBattle::SegmentIndex(const std::vector<CxShared::TimePaceSegment>& segments, double elapsed) {
    int index = 0;
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        if (elapsed >= segments[static_cast<std::size_t>(i)].startTime)
            index = i;
    }
    return index;
}

// Milliseconds added to the 120 between ticks, by queue length n: 4 for one waiting tick, 0 for
// two to four, -2 for five and -3 for six. A short queue is drained more slowly and a long one
// faster.
float NetCtrlBattle::OnlinePaceOffset(int n) {
    const float b = std::fabs(static_cast<float>(n - 3));
    if (n <= 1)
        return 2 * b;
    if (n <= 4)
        return 0;
    return -b;
}

bool NetCtrlBattle::ShouldReleaseOnline(double sinceLast, int n) {
    // One waiting tick is released after 124 ms, six after 117, and seven or more at once. An
    // empty queue gives false, which lets Update call front() without a check of its own.
    return (sinceLast >= 120 + static_cast<double>(OnlinePaceOffset(n)) && n > 0) || n >= 7;
}

// Counts the thresholds reached, given in ascending order: with 0, 100 and 300, an xp of 150 gives
// level 2 and 300 gives 3. An empty list gives 0.
int NetCtrlBattle::LevelFromXp(const std::vector<int>& required, int xp) {
    for (int i = 0; i < static_cast<int>(required.size()); ++i) {
        if (xp < required[static_cast<std::size_t>(i)])
            return i;
    }
    return static_cast<int>(required.size());
}

void NetCtrlBattle::Update() {
    BattleState& s = State();
    const double now = s.services.clock->Now();
    // Runs ahead of the battle checks, so delayed actions such as hiding the tie-breaker sign
    // still fire after the battle has ended.
    s.timers.RunDue(now);
    IBoard& board = *s.services.board;
    if (!board.Exists() || !board.BattleStarted() || !s.events.inBattle)
        return;
    NetCtrlBattleState& d = s.driver;
    if (s.general.isOfflineMode) {
        const double since = now - d.lastTimestamp;
        // The first offline tick waits 12 seconds from the start of the battle, later ones at
        // least 117 ms. Each adds exactly 120 to battle time and at most one runs per call, so a
        // slow frame or a freeze delays the battle instead of skipping part of it.
        if (((since >= 117 && d.firstTimeFlag) || (since >= 12000 && !d.firstTimeFlag)) &&
            !board.FreezeTime()) {
            d.firstTimeFlag = true;
            receiveTimeFromServer(d.lastActiveTimestampOfflineMode);
            d.lastTimestamp = now;
            d.lastActiveTimestampOfflineMode += 120;
        }
        return;
    }
    auto& queue = s.general.timestampQ;
    // Measured before the loop below drains the queue, so a backlog of ten or more gives the boost
    // for this call.
    s.speedBoostForSessionRecovery = queue.size() < 10 ? 1.0f : 100.0f;
    // Works off a backlog without waiting, up to a limit per call. inBattle is tested on each pass
    // because a tick can end the battle.
    for (int caughtUp = 0;
         static_cast<int>(queue.size()) >= kCatchUpFrom && caughtUp < kCatchUpPerFrame && s.events.inBattle;
         ++caughtUp) {
        const double t = queue.front();
        queue.pop_front();
        receiveTimeFromServer(t);
        OnlineTickRan();
    }
    // Counted again after the catch-up, since the release interval depends on what is still
    // waiting.
    const int n = static_cast<int>(queue.size());
    if (s.events.inBattle && ShouldReleaseOnline(now - d.lastTimestamp, n)) {
        d.lastTimestamp = now;
        const double t = queue.front();
        queue.pop_front();
        receiveTimeFromServer(t);
        OnlineTickRan();
    }
}

void NetCtrlBattle::receiveTimeFromServer(double t) {
    BattleState& s = State();
    if (!s.events.inBattle)
        return;
    NetCtrlBattleState& d = s.driver;
    IBoard& board = *s.services.board;
    const auto& segments = *s.param.timePace;
    const int count = static_cast<int>(segments.size());

    // -1 means no tick yet. Phases are measured from the first tick, so the absolute value the
    // clock starts at does not affect them.
    if (d.firstTimestampOfGame == -1)
        d.firstTimestampOfGame = t;
    const double elapsed = t - d.firstTimestampOfGame;

    const int index = SegmentIndex(segments, elapsed);
    const auto& segment = segments[static_cast<std::size_t>(index)];
    // Compares with the pace of the previous tick, so it must come before the assignment below. On
    // the next tick both values are equal and the sign is not triggered again.
    if (index == 1 && static_cast<float>(segment.timePaceInterval) < d.timePace) {
        board.SetObjectActive(ObjectTitle::TimePace2X, true);
    }
    d.timePace = static_cast<float>(segment.timePaceInterval);
    d.timePaceIndex = index;
    if (segment.multiplier && *segment.multiplier == "2")
        d.doublePaceShown = true;

    // Which ship waits longer for tie-breaker units: more experience, then the earlier last login;
    // with both equal side 0, so that both clients give the delay to the same ship.
    const auto& own = s.ownProfile;
    const auto& enemy = s.enemyProfile;
    const bool ourDelay =
        own.xp > enemy.xp || (own.xp == enemy.xp && (enemy.lastLogin < own.lastLogin ||
                                                     (enemy.lastLogin == own.lastLogin && s.side == 0)));

    // The tie-breaker begins with the next-to-last segment. If that starts at 180000, the
    // countdown trigger is called on every tick from 169000 on, not just once.
    const double tieBreakerStart = segments[static_cast<std::size_t>(count - 2)].startTime;
    if (elapsed >= tieBreakerStart - 11000)
        board.TriggerLast10Second();

    ShipConfigs& ships = *s.ships;
    if (index >= count - 2) {
        const CxShared::ExtraConfigs extra = s.param.extraConfigs.value_or(CxShared::ExtraConfigs{});
        const bool phasesDiffer = ships.ourShip.GetHealthPhase() != ships.theirShip.GetHealthPhase();
        // The flag limits this block to the first tie-breaker tick, so the sign and the conclude
        // rule apply once per battle.
        if (!d.inTieBraker) {
            d.inTieBraker = true;
            board.SetObjectActive(ObjectTitle::TieBraker, true);
            s.timers.Schedule(s.services.clock->Now() + 5000.0, [] {
                // The battle may be gone five seconds later, so the callback looks it up again
                // instead of keeping a reference.
                if (BattleState* current = BattleState::TryCurrent()) {
                    current->services.board->SetObjectActive(ObjectTitle::TieBraker, false);
                }
            });
            if (extra.isConcludeAtTieBrakerActivated && phasesDiffer) {
                Battle::EndBattle(HigherPhase(ships), false);
                board.TriggerTimesUp();
                s.events.inBattle = false;
                return;
            }
        }
        // Tested on every tie-breaker tick, so the battle ends as soon as the phases come to
        // differ. Returning here leaves the events due at this tick unprocessed.
        if (extra.isSuddenDeathActivated && phasesDiffer) {
            Battle::EndBattle(HigherPhase(ships), true);
            s.events.inBattle = false;
            return;
        }
        const double fromTieBreaker = elapsed - tieBreakerStart;
        // Goes by side and not by ours and theirs, so both clients handle the ships in the same
        // order. The comparison with ourDelay is true for exactly one of the two.
        for (int side = 0; side < 2; ++side) {
            Ship& ship = ships.of(OwnerOfSide(side));
            const bool delayed = (ship.owner == Owner::ours) == ourDelay;
            ship.HandleTieBraker(fromTieBreaker, delayed ? 1 : 0);
        }
    }

    board.updateTimer(elapsed, index);
    // The clock moves before the events run, so code that reads currentTime while handling them
    // sees this tick's time.
    s.currentTime = t;
    EventHandler::processEventsUntillTimestamp(t);

    // The remainder is not carried over, because lastT becomes t itself: with ticks 120 apart and
    // a pace of 1000, grants come every 1080. They stop after 40000 in one battle.
    if (t - d.lastT >= static_cast<double>(d.timePace) && d.crewSpawnCnt <= 39999) {
        d.lastT = t;
        d.crewSpawnCnt += 1;
        QueueLoadedItems(ships.ourShip, d.ourItemQ, d.ourQItemSet, d.lastIQOurs, true);
        QueueLoadedItems(ships.theirShip, d.theirItemQ, d.theirQItemSet, d.lastIQTheirs, false);
        // Side 0's grant first on both clients.
        EventHandler::addEvent(DeployCrewFor(OwnerOfSide(0)));
        EventHandler::addEvent(DeployCrewFor(OwnerOfSide(1)));
    }
}

void NetCtrlBattle::startBattleFromServer(const CxShared::StartBattleResponse& r) {
    BattleState& s = State();
    // Checked before the state is changed, because the code below and the ticks index these lists
    // without further checks.
    if (const char* why = CheckBattleConfig(s.param)) {
        LogBattle(LogLevel::Error, "NetCtrlBattle", std::string("cannot start the battle: ") + why);
        return;
    }
    NetCtrlBattleState& d = s.driver;
    s.services.cache->SetMatchFound(true);
    d.ourItemQ.clear();
    d.theirItemQ.clear();
    d.ourQItemSet.clear();
    d.theirQItemSet.clear();
    d.inTieBraker = false;
    d.lastIQOurs = false;
    d.lastIQTheirs = false;
    d.doublePaceShown = false;
    d.timePaceIndex = 0;

    d.timePace = static_cast<float>((*s.param.timePace)[0].timePaceInterval);
    s.general.lastGameMode = r.mode;
    s.services.cache->SetLastGameMode(r.mode);
    // Battles against the bot and the tutorial's scripted battles run on the client's own clock,
    // so the tutorial's dialogs and hints can stop it.
    s.general.isOfflineMode =
        r.mode == CxShared::GameMode::PVE || CxShared::TutorialBattles::BattleNumber(r.mode) > 0;
    // An offline client is side 0 whatever the answer says. The mode must be settled before the
    // items are placed, since resetWeapon reads it.
    s.side = !s.general.isOfflineMode && r.side == 1 ? 1 : 0;

    s.enemyProfile = r.theirProfile.value_or(PlayerProfile{});
    s.ownProfile = r.yourProfile.value_or(PlayerProfile{});
    s.services.cache->ProfilesCached();

    s.ships = std::make_unique<ShipConfigs>();
    s.outcome = BattleOutcome{};
    const std::vector<int> noLevels;
    const auto& levels = s.param.requiredXPForLevels ? *s.param.requiredXPForLevels : noLevels;
    s.ships->ourShip.xpLevel = LevelFromXp(levels, s.ownProfile.xp);
    // In the tutorial the opponent's level comes straight from the profile instead of from its xp.
    s.ships->theirShip.xpLevel =
        s.services.tutorial->IsInTutorial() ? s.enemyProfile.level : LevelFromXp(levels, s.enemyProfile.xp);

    // The base and the two base towers of each ship, at their configured base points.
    for (Ship* ship : {&s.ships->ourShip, &s.ships->theirShip}) {
        const PlayerProfile& profile = ship->owner == Owner::ours ? s.ownProfile : s.enemyProfile;
        for (int i = 0; i < 3; ++i) {
            const WeaponType kind = i == 0 ? WeaponType::Base : WeaponType::BaseTower;
            const CxShared::Item* owned = OrderCard::FindOwned(profile, kind);
            CxShared::Item item = owned != nullptr ? *owned : CxShared::Item{};
            // A missing base item is replaced by a default one and logged, so each ship still gets
            // all three.
            if (owned == nullptr) {
                item.weaponType = kind;
                item.level = 1;
                LogBattle(LogLevel::Error, "NetCtrlBattle", "the profile lacks a base item");
            }
            item.index = i;
            item.posIndex = i;
            item.owner = ship->owner;
            ItemController& placed = ship->PutItem(i, ItemFactory::initializeItem(item));
            // Sets health to full, so the health stored in the profile does not carry into the
            // battle.
            placed.resetWeapon();
        }
        for (auto& placed : ship->items) {
            placed->level = ship->xpLevel;
            const Point at = placed->getOriginalPosition();
            placed->realPosition = BoardModel::locToCoordinate(Frame(ship->owner), at.x, at.y);
        }
    }

    s.events.latestProcessedIndex = 0;
    s.events.inBattle = true;
    s.events.inBattleAndConnected = true;
    d.firstTimestampOfGame = -1;
    d.lastT = 0;
    d.crewSpawnCnt = 0;
    d.lastTimestamp = 0;
    s.speedBoostForSessionRecovery = 1;
    if (s.general.isOfflineMode) {
        d.firstTimeFlag = false;
        // Starts the 12-second wait for the first offline tick.
        d.lastTimestamp = s.services.clock->Now();
    }
    // The battle clock starts at the time of the battle's first tick, so an order given before
    // it is not stamped with the previous battle's time.
    s.currentTime = s.general.isOfflineMode ? d.lastActiveTimestampOfflineMode : 0;

    s.general.qCount = 0;
    s.general.timestampQ.clear();
    // -1 means no tick accepted yet; 0 would not do, because it is a valid tick time.
    s.general.firstTick = -1;
    s.general.newestTick = 0;
    EventHandler::emptyEventList();

    // The tutorial's welcome step and a recovered battle switch to the battle scene at once.
    if (s.services.tutorial->IsInTutorial() && s.services.tutorial->CurrentStepKey() == "D_Welcome_01") {
        s.services.host->SwitchToBattleScene();
    }
    s.inRecoveryMode = r.inRecoveryMode;
    if (r.inRecoveryMode) {
        s.services.host->SwitchToBattleScene();
    }
    LoadBattleScene();
    s.services.host->DailyTaskStartBattle();
}

void NetCtrlBattle::LoadBattleScene() {
    BattleState& s = State();
    s.services.host->SwitchToBattleScene();
    s.services.host->MatchmakeBotVsMan(s.general.lastGameMode);
    s.services.host->MatchmakeTime(s.services.clock->Now() - s.services.cache->MatchMakeStartTime());
}

bool NetCtrlBattle::OnEventReceived(const BattleEvent& e) {
    // Counted before the event is checked, so a refused event still moves the index.
    State().events.latestProcessedIndex += 1;
    return EventHandler::addRelayedEvent(e);
}

bool NetCtrlBattle::OnTimeReceived(double t) {
    BattleState& s = State();
    s.events.latestProcessedIndex += 1;  // counted either way: the server counts what it sent
    // Ticks come in order, within the battle's span from its first.
    const double first = s.general.firstTick < 0 ? t : s.general.firstTick;
    // Equal ticks pass and only earlier ones are refused. With a first tick of 5000, 605000 is
    // still accepted and 605001 is not. A refused tick leaves firstTick and newestTick as they
    // were.
    if (!std::isfinite(t) || t < 0 || t < s.general.newestTick ||
        t - first > GeneralConfig::MaxBattleSpanMs) {
        LogBattle(LogLevel::Error, "NetCtrlBattle",
                  "rejected a server tick outside the battle's span or out of order: " + std::to_string(t));
        return false;
    }
    s.general.firstTick = first;
    s.general.newestTick = t;
    s.general.timestampQ.push_back(t);
    s.general.qCount += 1;
    return true;
}

}  // namespace Korvane::CxClient
