#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace Korvane::Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    OutBounce,
};

// Eases t in [0, 1]; every ease gives 0 at 0 and 1 at 1 (back and elastic overshoot between).
float Evaluate(Ease ease, float t);

// A curve through keys (time, value) with smooth (monotone cubic) interpolation; the curves that the
// editor draws for a tween. Times outside the keys clamp to the end values.
class EaseCurve {
public:
    EaseCurve() = default;
    explicit EaseCurve(std::vector<std::pair<float, float>> keys);
    float Evaluate(float t) const;
    bool Empty() const { return keys_.empty(); }
    static EaseCurve Linear() { return EaseCurve({{0, 0}, {1, 1}}); }

private:
    std::vector<std::pair<float, float>> keys_;
    std::vector<float> tangents_;
};

}  // namespace Korvane::Engine
