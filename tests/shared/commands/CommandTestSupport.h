#pragma once
// A command world for the command tests: the fixture's configuration, record, tutorial and shop,
// a fixed clock, and ways to run a command by name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandExecutionMap.h"
#include "tests/shared/rules/RulesFixture.h"

namespace Korvane::CxShared::Testing {

struct CommandWorld {
    FixedClock clock;
    GameParam param = MakeGameParam();
    PlayerProfile profile = MakeProfile();
    TutorialSteps steps = MakeTutorialSteps();
    StoreConfig store = MakeStoreConfig();

    CommandArgs Args(std::string content) {
        CommandArgs args(std::move(content));
        args.Profile = &profile;
        args.StoreConfig = &store;
        args.GameParam = &param;
        args.TutorialSteps = &steps;
        return args;
    }

    // The command's own function, without the registry's restore: what it changes is its own doing.
    CommandResponse Call(std::string_view name, std::string content) {
        return CommandExecutionMap::GetCommand(name).Function(Args(std::move(content)));
    }

    // Through the registry entry, as a runner does.
    CommandResponse Run(std::string_view name, std::string content) {
        return CommandExecutionMap::GetCommand(name).Run(Args(std::move(content)));
    }
};

// A failing test: the status, and the record byte for byte as it was.
inline void ExpectRefused(CommandWorld& world, std::string_view name, const std::string& content,
                          CommandStatusCode status) {
    const std::string before = Json(world.profile);
    const CommandResponse response = world.Call(name, content);
    EXPECT_EQ(response.Status, status) << name << " " << content;
    EXPECT_EQ(Json(world.profile), before) << name << " " << content << " changed the record";
}

// A content the command cannot read: an error, and the record as it was.
inline void ExpectMalformed(CommandWorld& world, std::string_view name, const std::string& content) {
    const std::string before = Json(world.profile);
    EXPECT_ANY_THROW(world.Run(name, content)) << name << " " << content;
    EXPECT_EQ(Json(world.profile), before) << name << " " << content << " changed the record";
}

}  // namespace Korvane::CxShared::Testing
