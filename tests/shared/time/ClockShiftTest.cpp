/*
 * Checks the parsing of a clock offset in whole seconds, and a clock that follows an offset file
 * while the program runs. The fixture gives each test its own directory, replaces the file by
 * renaming and measures how far TimeModule runs ahead of the system clock. A good new value is
 * polled for until it shows, while a bad one is given a fixed time in which it must change
 * nothing. The clock source is static, so TearDown resets it before deleting the directory.
 */
#include "shared/time/ClockShift.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {
namespace {

TEST(ClockShiftTest, SecondsAreAWholeNumberWithinTenYears) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // The limit is inclusive: 316224000 is 3660 days of 86400 s and parses, one second more does
    // not. Surrounding blanks are tolerated but a sign or a fraction is not, and the last text is
    // too large for 64 bits.
    const Case cases[] = {{"0", 0},          {"1860", 1860}, {" 1860\n", 1860}, {"316224000", 316224000},
                          {"316224001", {}}, {"-5", {}},     {"", {}},          {"\n", {}},
                          {"12abc", {}},     {"1.5", {}},    {"+7", {}},        {"99999999999999999999", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockShift::ParseSeconds(c.text), c.seconds) << '"' << c.text << '"';
}

class ClockShiftFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("clock_shift_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "shift";
    }
    void TearDown() override {
        TimeModule::ResetSource();
        std::filesystem::remove_all(dir_);
    }
    // Written as a test run writes it: a temporary file renamed over the old one.
    void Write(const std::string& text) {
        const std::filesystem::path temporary = dir_ / "shift.tmp";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the rename and a reader finds either the old content or the new, not half of
        // it.
        std::ofstream(temporary) << text;
        std::filesystem::rename(temporary, file_);
    }
    static double AheadSeconds() {
        const double system = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::chrono::system_clock::now().time_since_epoch())
                                                      .count());
        return (TimeModule::GetTimestamp() - system) / 1000.0;
    }
    // The clock reads the file again within a moment; waits for it (at most 10 s).
    static double AheadOnceReadAgain(double expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        double ahead = AheadSeconds();
        // The 60 s tolerance is far smaller than the steps between the shifts used, so a stale
        // reading cannot pass for the new one. On a timeout the last reading is returned and the
        // caller's own check fails.
        while (std::abs(ahead - expected) > 60 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ahead = AheadSeconds();
        }
        return ahead;
    }

    std::filesystem::path dir_, file_;
};

TEST_F(ClockShiftFileTest, TheClockFollowsTheFileAndKeepsItsLastGoodShift) {
    ClockShift::Install(file_);
    EXPECT_NEAR(AheadSeconds(), 0, 60) << "no file: the system clock";

    Write("1860\n");
    EXPECT_NEAR(AheadOnceReadAgain(1860), 1860, 60);
    Write("7200");
    EXPECT_NEAR(AheadOnceReadAgain(7200), 7200, 60);

    // A bad file is not a jump back to the system clock.
    Write("soon");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_NEAR(AheadSeconds(), 7200, 60);
    Write("-1");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_NEAR(AheadSeconds(), 7200, 60);

    // A removed file is no shift again.
    std::filesystem::remove(file_);
    EXPECT_NEAR(AheadOnceReadAgain(0), 0, 60);
}

}  // namespace
}  // namespace Korvane::CxShared
