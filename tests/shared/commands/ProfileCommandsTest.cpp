// The profile text, tutorial, daily-task and tournament commands.

#include <gtest/gtest.h>

#include <string>

#include "shared/rules/ProfileTextRules.h"
#include "tests/shared/commands/CommandTestSupport.h"

namespace Korvane::CxShared {
namespace {

using Testing::CommandWorld;
using Testing::ExpectMalformed;
using Testing::ExpectRefused;
using Testing::Json;

// Each test sends commands by name, with their argument as raw JSON text, to a CommandWorld of its
// own and checks the returned status. The profile is mostly judged whole, as JSON against a copy
// edited by hand, so a change to an unrelated field fails too. Calls within one test share the
// world, so later expectations build on what earlier calls left behind. ExpectRefused is given
// well-formed arguments that the rules turn down, ExpectMalformed those of the wrong JSON type or
// shape.
TEST(UpdateName, ChangesNothingWhateverTheContent) {
    CommandWorld world;
    const std::string before = Json(world.profile);
    // Two of these, the lone brace and the empty text, are not valid JSON; success for them shows
    // that a parse failure does not surface here either.
    for (const char* content : {"null", "\"Blackbeard\"", "{", ""}) {
        EXPECT_EQ(world.Call("UpdateName", content).Status, CommandStatusCode::Succeeded);
        EXPECT_EQ(Json(world.profile), before);
    }
}

TEST(UpdateBioAndAvatar, StoreTheText) {
    CommandWorld world;
    PlayerProfile expected = world.profile;
    expected.bio = "Sails at dawn \xE2\x9A\x93";
    expected.avatarId = "Avatar_7";
    EXPECT_EQ(world.Call("UpdateBio", "\"Sails at dawn \\u2693\"").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.Call("UpdateAvatar", "\"Avatar_7\"").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    // For a bio, null is a valid argument that clears the field; the avatar set above must survive
    // it.
    expected.bio.reset();
    EXPECT_EQ(world.Call("UpdateBio", "null").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    for (const char* name : {"UpdateBio", "UpdateAvatar"}) {
        for (const char* content : {"12", "{}", "[\"a\"]", "\"unterminated", "true"})
            ExpectMalformed(world, name, content);
    }
}

// A JSON string of a text without quotes, backslashes or control characters.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The server stored a 4 MB bio; both sides now refuse what the profile screen could never produce.
TEST(UpdateBio, RefusesOverlongBios) {
    CommandWorld world;
    world.profile.bio = "kept";

    // The limit itself is still accepted; the first refused length is one byte more.
    const std::string longest(ProfileTextRules::kMaxBioBytes, 'a');
    EXPECT_EQ(world.Call("UpdateBio", Quoted(longest)).Status, CommandStatusCode::Succeeded);
    // The accepted bio has just replaced the marker, so it is put back; otherwise the last check
    // could not show that the refusals stored nothing.
    world.profile.bio = "kept";
    const std::string refusedBios[] = {
        std::string(ProfileTextRules::kMaxBioBytes + 1, 'a'),
        std::string(4 * 1024 * 1024, 'x'),
    };
    for (const std::string& bio : refusedBios)
        ExpectRefused(world, "UpdateBio", Quoted(bio), CommandStatusCode::Invalid);
    // Three-byte letters count as three.
    std::string anchors;
    // The condition amounts to size <= kMaxBioBytes, so the loop stops at the first multiple of
    // three above the limit. With a limit of 10 it would go 0, 3, 6, 9, 12. The text has far fewer
    // letters than the limit has bytes, so a check that counted letters would let it through.
    while (anchors.size() + 3 <= ProfileTextRules::kMaxBioBytes + 3)
        anchors += "\xE2\x9A\x93";
    ExpectRefused(world, "UpdateBio", Quoted(anchors), CommandStatusCode::Invalid);
    EXPECT_EQ(*world.profile.bio, "kept");
}

// An avatar id becomes a sprite address and a downloaded file's name: only listed ids are stored.
TEST(UpdateAvatar, RefusesIdsTheConfigurationDoesNotList) {
    CommandWorld world;
    world.profile.avatarId = "Avatar_0";
    // The last one reaches the command as "Avatar_7" and a NUL (a JSON escape: a C string would end there).
    for (const char* id : {"../../etc/passwd", "avatar_7", "Avatar_8", "", "Avatar_7 ", "Avatar_7\\u0000"})
        ExpectRefused(world, "UpdateAvatar", Quoted(id), CommandStatusCode::Invalid);
    // An overlong id gets the same status as any other unlisted one.
    ExpectRefused(world, "UpdateAvatar", Quoted(std::string(4096, 'A')), CommandStatusCode::Invalid);
    EXPECT_EQ(world.profile.avatarId, "Avatar_0");

    // Null bypasses the list check: it names no id and empties the field.
    EXPECT_EQ(world.Call("UpdateAvatar", "null").Status,
              CommandStatusCode::Succeeded);  // back to the default
    EXPECT_EQ(world.profile.avatarId, std::nullopt);

    // Avatar_7 is accepted in the earlier test, so here only the missing list can cause the
    // refusal.
    world.param.avatarIds.reset();  // a configuration that lists none accepts none
    ExpectRefused(world, "UpdateAvatar", Quoted("Avatar_7"), CommandStatusCode::Invalid);
}

TEST(UpdateTutorialStep, SavesOnlyStepsMarkedToBeSaved) {
    CommandWorld world;
    PlayerProfile expected = world.profile;
    expected.currentTutorialStep = Testing::kStepBattle3;
    EXPECT_EQ(world.Call("UpdateTutorialStep", std::to_string(Testing::kStepBattle3)).Status,
              CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // This step gets InvalidArgs, a different status from the Invalid that the numbers below
    // receive.
    ExpectRefused(world, "UpdateTutorialStep", std::to_string(Testing::kStepWait),
                  CommandStatusCode::InvalidArgs);
    for (const char* content : {"-1", "9", "2147483647"}) {
        ExpectRefused(world, "UpdateTutorialStep", content, CommandStatusCode::Invalid);
    }
    // The step must be a whole JSON number; a quoted 3 is not converted.
    for (const char* content : {"\"3\"", "3.5", "null"})
        ExpectMalformed(world, "UpdateTutorialStep", content);
}

TEST(SetTheTaskAsDone, MarksATaskClaimableAndCountsTheStreak) {
    CommandWorld world;  // tasks: 0 not completed, 1 claimable, 2 claimed; streak 3
    PlayerProfile expected = world.profile;
    (*expected.dailyTaskPanelData->dailyTasks)[0].state = DailyTaskState::Claimable;
    // Task 0 was the only one not completed. Claimable and claimed both count as done, so marking
    // it finishes the day and moves the streak from 3 to 4.
    expected.dailyTaskPanelData->dailyTaskStreak = 4;  // no task is left to complete
    EXPECT_EQ(world.Call("SetTheTaskAsDone", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Task 0 is claimable by now, so repeating the call is refused and cannot raise the streak
    // twice. Tasks 1 and 2 were already past that state, and the other numbers lie outside the
    // three-task list.
    for (const char* content : {"0", "1", "2", "-1", "3", "2147483647"}) {
        ExpectRefused(world, "SetTheTaskAsDone", content, CommandStatusCode::Invalid);
    }
    for (const char* content : {"\"0\"", "null", "0.5"})
        ExpectMalformed(world, "SetTheTaskAsDone", content);

    // 1, 0, 1: marking the middle one completes the day.
    auto& tasks = *world.profile.dailyTaskPanelData->dailyTasks;
    // The braces copy tasks[1] three times before the assignment replaces the elements. All three
    // start out claimable, then the middle one is set back.
    tasks = {tasks[1], tasks[1], tasks[1]};
    tasks[1].state = DailyTaskState::TaskNotCompleted;
    EXPECT_EQ(world.Call("SetTheTaskAsDone", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.dailyTaskPanelData->dailyTaskStreak, 5);
    // 0, 0, 0: marking the first adds nothing.
    for (auto& task : tasks)
        task.state = DailyTaskState::TaskNotCompleted;
    // Two tasks are still not completed after this call, so the streak stays at 5 although the
    // task itself changes state.
    EXPECT_EQ(world.Call("SetTheTaskAsDone", "0").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.dailyTaskPanelData->dailyTaskStreak, 5);
    EXPECT_EQ(tasks[0].state, DailyTaskState::Claimable);

    // This destroys the list that the tasks reference points into, so nothing below may use it.
    world.profile.dailyTaskPanelData.reset();
    ExpectRefused(world, "SetTheTaskAsDone", "0", CommandStatusCode::Invalid);
}

TEST(RestartTournament, PaysTheCostAndResetsTheRun) {
    CommandWorld world;  // cost 10, 3 wins, 2 losses
    // Exactly the cost: 10 - 10 leaves 0, so the last gem may be spent.
    world.profile.gem = 10;
    PlayerProfile expected = world.profile;
    expected.gem = 0;
    expected.tournamentStatus->currentWin = 0;
    expected.tournamentStatus->currentLoose = 0;
    EXPECT_EQ(world.Call("RestartTournament", "null").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // A new profile undoes the payment above; 9 gems is one short of the cost.
    world.profile = Testing::MakeProfile();
    world.profile.gem = 9;
    ExpectRefused(world, "RestartTournament", "null", CommandStatusCode::HaveNotEnoughResources);
    // The profile still has only 9 gems, yet the status changes to Invalid: a missing tournament
    // is reported ahead of a missing payment.
    world.profile.tournamentStatus->activeTournament.reset();
    ExpectRefused(world, "RestartTournament", "null", CommandStatusCode::Invalid);
    world.profile.tournamentStatus.reset();
    ExpectRefused(world, "RestartTournament", "null", CommandStatusCode::Invalid);
}

}  // namespace
}  // namespace Korvane::CxShared
