/*
 * Turns board points and angles by half a turn for the player of side 1 and otherwise passes them
 * through unchanged.
 */
#include "battle/BattleFrame.h"

#include "battle/BoardModel.h"

namespace Korvane::CxClient {

namespace {

bool Mirrored() {
    // Without a current state nothing is mirrored, whereas State() would throw.
    const BattleState* state = BattleState::TryCurrent();
    return state != nullptr && state->side == 1;
}

}  // namespace

Point MirrorPoint(const Point& p) {
    // locToCoordinate of the other owner at the same location.
    constexpr float kSumX =
        (static_cast<float>(BoardModel::width) - 2 * BoardModel::xBias) / BoardModel::scale;
    // The bias is added to y for one owner and subtracted for the other, so it cancels out of the
    // sum.
    constexpr float kSumY = BoardModel::height / BoardModel::scale;
    return Point(kSumX - p.x, kSumY - p.y);
}

Point ToView(const Point& p) {
    return Mirrored() ? MirrorPoint(p) : p;
}

Vector2 ToView(Vector2 v) {
    if (!Mirrored())
        return v;
    const Point m = MirrorPoint(Point(v.x, v.y));
    return Vector2{m.x, m.y};
}

// The result is not wrapped to 360: 270 becomes 450.
float ToViewDegrees(float degrees) {
    return Mirrored() ? degrees + 180.0f : degrees;
}

}  // namespace Korvane::CxClient
