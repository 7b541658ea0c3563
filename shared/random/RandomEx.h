#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/random/Random.h"
#include "shared/random/WeightedMember.h"

namespace Korvane::CxShared {

// Random helpers. Where a generator parameter is null (or absent) the shared unseeded generator is
// used; it is created on first use and only used on the main thread.
class RandomEx {
public:
    // The shared unseeded generator, created on first use.
    static Random& Shared();
    // Replaces the shared generator (tests seed it to make the unseeded helpers repeatable).
    static void SetShared(const Random& generator);
    // Drops the shared generator; the next use creates a new unseeded one.
    static void ResetShared();

    // r.Next(min(a, b), max(a, b)): the upper bound is exclusive, Get(a, a) is a.
    static std::int32_t Get(std::int32_t a, std::int32_t b, Random* random = nullptr);
    // Shared generator: smaller + NextDouble() * difference (difference in single precision, sum
    // and product in double), rounded to single precision.
    static float Get(float a, float b);
    // Shared generator's Next() as float.
    static float Get();
    // Shared generator's Next() as float, times value in single precision.
    static float Get(float value);
    // Shared generator's Next() as float, widened, times value.
    static double Get(double value);
    // min when max < min, else the shared generator's Next(min, max).
    static std::int32_t GetWithMinMax(std::int32_t min, std::int32_t max);
    // `length` characters of "A-Z0-9", each r.Next(36), drawn left to right.
    static std::string GetRandomString(std::int32_t length, Random* random = nullptr);

    // The element at Get(0, size); throws std::out_of_range for an empty list (after the draw).
    template <class T>
    static T GetRandomMember(const std::vector<T>& list, Random* random = nullptr);
    // Up to `count` distinct picks, one draw per pick; each pick removes the first equal element
    // from the pool.
    template <class T>
    static std::vector<T> GetRandomMembers(const std::vector<T>& list, std::int32_t count,
                                           Random* random = nullptr);
    // Up to `count` distinct indices drawn by weight, one sample per pick. Throws
    // std::runtime_error when the walk finds no member (only with negative or non-finite weights).
    template <class T>
    static std::vector<std::int32_t> GetWeightedRandomMembersIndex(const std::vector<WeightedMember<T>>& list,
                                                                   std::int32_t count,
                                                                   Random* random = nullptr);
    // The Value of each index of GetWeightedRandomMembersIndex, in that order.
    template <class T>
    static std::vector<T> GetWeightedRandomMembers(const std::vector<WeightedMember<T>>& list,
                                                   std::int32_t count, Random* random = nullptr);

private:
    static Random& Use(Random* random) { return random != nullptr ? *random : Shared(); }
    template <class T>
    static std::int32_t CountOf(const std::vector<T>& list) {
        if (list.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error("list too long to draw from");
        }
        return static_cast<std::int32_t>(list.size());
    }
};

template <class T>
T RandomEx::GetRandomMember(const std::vector<T>& list, Random* random) {
    const std::int32_t index = Get(0, CountOf(list), random);
    return list.at(static_cast<std::size_t>(index));
}

template <class T>
std::vector<T> RandomEx::GetRandomMembers(const std::vector<T>& list, std::int32_t count, Random* random) {
    std::vector<T> pool = list;
    std::vector<T> result;
    while (static_cast<std::int64_t>(result.size()) < count && !pool.empty()) {
        T pick = GetRandomMember(pool, random);
        pool.erase(std::find(pool.begin(), pool.end(), pick));
        result.push_back(std::move(pick));
    }
    return result;
}

template <class T>
std::vector<std::int32_t> RandomEx::GetWeightedRandomMembersIndex(const std::vector<WeightedMember<T>>& list,
                                                                  std::int32_t count, Random* random) {
    Random& r = Use(random);
    std::vector<std::int32_t> remaining(static_cast<std::size_t>(CountOf(list)));
    for (std::size_t i = 0; i < remaining.size(); ++i)
        remaining[i] = static_cast<std::int32_t>(i);
    std::vector<std::int32_t> result;
    while (static_cast<std::int64_t>(result.size()) < count && !remaining.empty()) {
        double total = 0.0;
        for (std::int32_t index : remaining)
            total += list[static_cast<std::size_t>(index)].Probability;
        double x = total * r.NextDouble();
        bool picked = false;
        for (auto it = remaining.begin(); it != remaining.end(); ++it) {
            const double p = list[static_cast<std::size_t>(*it)].Probability;
            if (p >= x) {
                result.push_back(*it);
                remaining.erase(it);
                picked = true;
                break;
            }
            x -= p;
        }
        if (!picked) {
            throw std::runtime_error(
                "Getting weighted member failed, couldn't find a member with selected random probability");
        }
    }
    return result;
}

template <class T>
std::vector<T> RandomEx::GetWeightedRandomMembers(const std::vector<WeightedMember<T>>& list,
                                                  std::int32_t count, Random* random) {
    std::vector<T> result;
    for (std::int32_t index : GetWeightedRandomMembersIndex(list, count, random)) {
        result.push_back(list[static_cast<std::size_t>(index)].Value);
    }
    return result;
}

}  // namespace Korvane::CxShared
