// Helpers of the model and wire record tests: golden files and a fixed wall clock.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "shared/time/TimeModule.h"

namespace Korvane::CxShared::ModelTest {

// The text of tests/shared/model/golden/<name>, without a trailing line break.
inline std::string ReadGolden(const std::string& name) {
    const std::string path = std::string(CX_SOURCE_DIR) + "/tests/shared/model/golden/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
        result.pop_back();
    }
    return result;
}

// Holds the wall clock at a chosen instant for the lifetime of the object.
class FixedClock {
public:
    explicit FixedClock(std::int64_t ticksSince1970) : ticks_(ticksSince1970) {
        TimeModule::SetSource([this] { return ticks_; });
    }
    ~FixedClock() { TimeModule::ResetSource(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void Set(std::int64_t ticksSince1970) { ticks_ = ticksSince1970; }
    // The clock's reading in milliseconds, as the rules see it.
    double Now() const { return TimeModule::GetTimestamp(); }

private:
    std::int64_t ticks_;
};

// 2024-03-01 10:15:30 UTC in ticks since 1970.
inline constexpr std::int64_t kMarch2024Ticks = 17'092'881'300'000'000;

}  // namespace Korvane::CxShared::ModelTest
