/*
 * Draws random numbers, members and strings from a generator passed by the caller or, when there
 * is none, from one shared instance. That instance sits in a function-local optional, filled on
 * first use and refilled after a reset.
 */
#include "shared/random/RandomEx.h"

#include <optional>

namespace Korvane::CxShared {
namespace {

std::optional<Random>& SharedSlot() {
    static std::optional<Random> shared;
    return shared;
}

}  // namespace

Random& RandomEx::Shared() {
    auto& slot = SharedSlot();
    if (!slot)
        slot.emplace();
    return *slot;
}

void RandomEx::SetShared(const Random& generator) {
    SharedSlot() = generator;
}

// Destroys the stored generator, so a reference obtained earlier from Shared() must not be used
// afterwards.
void RandomEx::ResetShared() {
    SharedSlot().reset();
}

std::int32_t RandomEx::Get(std::int32_t a, std::int32_t b, Random* random) {
    return Use(random).Next(std::min(a, b), std::max(a, b));
}

float RandomEx::Get(float a, float b) {
    const float lo = std::min(a, b);
    const float difference = std::max(a, b) - lo;
    return static_cast<float>(static_cast<double>(lo) +
                              Shared().NextDouble() * static_cast<double>(difference));
}

float RandomEx::Get() {
    return static_cast<float>(Shared().Next());
}

float RandomEx::Get(float value) {
    return static_cast<float>(Shared().Next()) * value;
}

double RandomEx::Get(double value) {
    return static_cast<double>(static_cast<float>(Shared().Next())) * value;
}

// Inverted bounds return before any draw, so they leave the generator's sequence where it was.
std::int32_t RandomEx::GetWithMinMax(std::int32_t min, std::int32_t max) {
    if (max < min)
        return min;
    return Shared().Next(min, max);
}

std::string RandomEx::GetRandomString(std::int32_t length, Random* random) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Random& r = Use(random);
    std::string result;
    if (length <= 0)
        return result;
    result.reserve(static_cast<std::size_t>(length));
    // Next(36) indexes the 36 characters and excludes the terminator. A length of zero or less
    // draws nothing.
    for (std::int32_t i = 0; i < length; ++i)
        result.push_back(kChars[r.Next(36)]);
    return result;
}

}  // namespace Korvane::CxShared
