#pragma once
// The battle's fixed orientation. Both clients and the server's referee simulate one battle in
// one frame: side 0 (the player the server's start lists first) walks the lower route and is
// updated first, side 1 the upper route. The model keeps its owners relative to the local player
// (ours is whoever plays this client) and asks this file where a side lies; the presentation
// mirrors the board for the player of side 1, so each player still sees their own ship below.

#include "battle/BattleState.h"

namespace Korvane::CxClient {

// The owner that stands for a model owner in the fixed frame (Owner::ours = side 0), and back:
// swapping the two sides is its own inverse. Owner::none stays none.
inline Owner FrameOwner(int localSide, Owner o) {
    if (localSide == 0 || o == Owner::none)
        return o;
    return o == Owner::ours ? Owner::theirs : Owner::ours;
}
inline Owner Frame(Owner o) {
    return FrameOwner(State().side, o);
}

// The model owner of a side (0 or 1).
inline Owner OwnerOfSide(int side) {
    return Frame(side == 0 ? Owner::ours : Owner::theirs);
}

// Board coordinates between the fixed frame and what this player sees: a point reflection
// through the board's centre for side 1, nothing for side 0. Display only: no rule reads it.
Point MirrorPoint(const Point& p);
Point ToView(const Point& p);
Vector2 ToView(Vector2 v);
float ToViewDegrees(float degrees);
inline Point FromView(const Point& p) {
    return ToView(p);
}

}  // namespace Korvane::CxClient
