#pragma once
// The deterministic half of the battle scene controller: world locations to board coordinates and
// the placement of a newly ordered item (which slot it takes and the values written into it).
// Both clients must compute these identically; the scene objects are the board's business.

#include <vector>

#include "battle/ItemController.h"

namespace Korvane::CxClient {

// A world location of a side.
struct Location {
    Owner owner = Owner::ours;
    float x = 0;
    float y = 0;
};

class BoardModel {
public:
    static constexpr int width = 60;
    static constexpr float height = 37;
    static constexpr float halfHeight = 18.5f;
    static constexpr float scale = 4;
    static constexpr float xBias = 4.3f;
    static constexpr float yBias = 0.15f;

    static Point locToCoordinate(Owner owner, float x, float y);
    static Location coordinateToLoc(Point crd);
    // The squared distance, not its root.
    static float pointDistance(const Point& a, const Point& b);

    // The enemy's unit route from ours: each point's location with the other owner, as the login
    // builds it.
    static std::vector<Point> MirrorRoute(const std::vector<Point>& ours);

    // Places a new item made from referenceItem on the owner's ship: the first emptied slot, or a
    // new one at the end. Returns its index.
    static int InstantiateItem(const ItemController& referenceItem, Owner owner, Point positionPoint,
                               int posIndex);
};

}  // namespace Korvane::CxClient
