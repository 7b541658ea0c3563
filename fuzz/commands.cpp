// Every named command run on hostile content: the first byte picks the command, the rest is its
// content text. Whatever the content, a command must not crash, and when it does not succeed (a
// failing status or an error) the record must be exactly as it was: member for member, which is
// what its written JSON would show, without writing it. One working record serves every input and
// is copied from the pristine one again only after a command changed it (a success): most hostile
// content is refused, and the copy of a whole record took a tenth of the time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "shared/commands/CommandExecutionMap.h"
#include "shared/serialization/RecordEquality.h"
#include "shared/serialization/Serializer.h"

// The test suite's fixture: the same configuration, record, tutorial and shop.
#include "tests/shared/rules/RulesFixture.h"

namespace {

using namespace Korvane::CxShared;

struct World {
    GameParam param = Testing::MakeGameParam();
    PlayerProfile profile = Testing::MakeProfile();
    TutorialSteps steps = Testing::MakeTutorialSteps();
    StoreConfig store = Testing::MakeStoreConfig();
};

const World& Pristine() {
    static const Testing::FixedClock clock;
    static const World world;
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const World& pristine = Pristine();
    const auto commands = CommandExecutionMap::Map();
    const CommandEntry& entry = commands[data[0] % commands.size()];

    static PlayerProfile profile = pristine.profile;
    CommandArgs args(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    args.Profile = &profile;
    args.GameParam = &pristine.param;
    args.TutorialSteps = &pristine.steps;
    args.StoreConfig = &pristine.store;
    bool succeeded = false;
    try {
        succeeded = entry.Run(args).Status == CommandStatusCode::Succeeded;
    } catch (const std::exception&) {
    }
    if (succeeded) {
        profile = pristine.profile;
    } else if (!Serialization::RecordsEqual(profile, pristine.profile)) {
        std::abort();
    }
    return 0;
}
