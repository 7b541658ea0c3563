#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/app/wiring/LinkSlot.h"
#include "engine/Engine.h"

namespace Korvane::CxClient::Wiring {
namespace {

struct IProbe {
    virtual ~IProbe() = default;
};
struct Probe final : IProbe {};

bool Listed(const std::string& name) {
    const std::vector<std::string> missing = UninstalledLinks();
    return std::find(missing.begin(), missing.end(), name) != missing.end();
}

// A slot is listed from its construction until something is installed, again once it is taken
// out, and never after it is gone; the report logs each listed one as an error.
TEST(LinkSlotTest, ListsEverySlotThatHoldsNothing) {
    Probe probe;
    std::optional<LinkSlot<IProbe>> slot;
    slot.emplace("test", "IProbe");
    EXPECT_TRUE(Listed("test/IProbe"));

    slot->Install(&probe);
    EXPECT_FALSE(Listed("test/IProbe"));
    EXPECT_EQ(slot->Get(), &probe);

    slot->Install(nullptr);
    EXPECT_TRUE(Listed("test/IProbe"));

    // Errors reach the engine's log.
    Engine::HeadlessRunner runner;
    std::vector<std::string> errors;
    runner.Engine().Log().MessageReceived.Subscribe(
        [&](std::string_view message, std::string_view, Engine::LogType) { errors.emplace_back(message); });
    const int reported = ReportUninstalledLinks();
    EXPECT_EQ(reported, static_cast<int>(UninstalledLinks().size()));
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("Link not installed: test/IProbe") != std::string::npos;
    }));

    slot.reset();
    EXPECT_FALSE(Listed("test/IProbe"));
}

// Function links (a module's hook given as a plain function) are slots too.
void Hook(int&) {}

TEST(LinkSlotTest, HoldsAFunction) {
    LinkSlot<void(int&)> slot("test", "hook");
    EXPECT_TRUE(Listed("test/hook"));
    slot.Install(&Hook);
    EXPECT_FALSE(Listed("test/hook"));
    EXPECT_EQ(slot.Get(), &Hook);
}

}  // namespace
}  // namespace Korvane::CxClient::Wiring
