/*
 * Turns progress into eased progress, either by a named formula or by a curve through given keys.
 * The formulas work on t between 0 and 1 and are pinned to 0 and 1 outside it. The curve sorts its
 * keys and prepares a tangent for each when built; evaluation then joins the two keys around t
 * with a cubic Hermite segment.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Engine {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the back eases overshoot; at 0 they would be the plain cubic ones.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1, with low points of 0, 0.75, 0.9375 and 0.984375 between
// the meeting points.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negation so that NaN gives 0 too.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first and both give 0.5 in the middle; t = 0.75 gives 1
            // - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic: {
            const float c = 2 * kPi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
        }
        case Ease::OutElastic: {
            const float c = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
        }
        case Ease::InOutElastic: {
            const float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

EaseCurve::EaseCurve(std::vector<std::pair<float, float>> keys) : keys_(std::move(keys)) {
    std::sort(keys_.begin(), keys_.end());
    size_t n = keys_.size();
    tangents_.assign(n, 0);
    if (n < 2)
        return;
    std::vector<float> slopes(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        float dt = keys_[i + 1].first - keys_[i].first;
        // Keys at the same time get slope 0, which avoids a division by zero.
        slopes[i] = dt > 0 ? (keys_[i + 1].second - keys_[i].second) / dt : 0;
    }
    tangents_[0] = slopes[0];
    tangents_[n - 1] = slopes[n - 2];
    // Where the slope changes sign or is flat the tangent is 0, so the curve levels out at a peak:
    // slopes 2 and -1 give 0, while 2 and 1 give 1.5.
    for (size_t i = 1; i + 1 < n; ++i)
        tangents_[i] = slopes[i - 1] * slopes[i] <= 0 ? 0 : (slopes[i - 1] + slopes[i]) / 2;
}

float EaseCurve::Evaluate(float t) const {
    // Without keys the curve is linear.
    if (keys_.empty())
        return t;
    if (t <= keys_.front().first)
        return keys_.front().second;
    if (t >= keys_.back().first)
        return keys_.back().second;
    size_t i = 0;
    while (i + 1 < keys_.size() && keys_[i + 1].first < t)
        ++i;
    float t0 = keys_[i].first, t1 = keys_[i + 1].first, h = t1 - t0;
    if (h <= 0)
        return keys_[i + 1].second;
    float s = (t - t0) / h, s2 = s * s, s3 = s2 * s;
    // The Hermite weights expect a segment of length 1, so the tangents are multiplied by `h`
    // below.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * keys_[i].second + h10 * h * tangents_[i] + h01 * keys_[i + 1].second +
           h11 * h * tangents_[i + 1];
}

}  // namespace Korvane::Engine
