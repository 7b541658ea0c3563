/*
 * Converts between an owner's own board location and shared coordinates, mirrors routes from one
 * owner to the other, and places new items in a ship's slots. The two conversions undo each other
 * for points on the owner's own half, and MirrorRoute chains them with the owner swapped.
 */
#include "battle/BoardModel.h"

#include "battle/Battle.h"
#include "battle/ItemFactory.h"

namespace Korvane::CxClient {

// The other owner's result is the same location turned half a turn about the board's centre, hence
// the subtraction from width and height.
Point BoardModel::locToCoordinate(Owner owner, float x, float y) {
    if (owner == Owner::ours) {
        return Point((x - xBias) / scale, (y + yBias) / scale);
    }
    const float w = static_cast<float>(width);
    return Point((w - xBias - x) / scale, (height - y - yBias) / scale);
}

Location BoardModel::coordinateToLoc(Point crd) {
    const float y = crd.y * scale;
    // A point exactly on the middle line counts as ours.
    if (halfHeight >= y) {
        return Location{Owner::ours, crd.x * scale + xBias, y - yBias};
    }
    if (halfHeight < y) {
        const float w = static_cast<float>(width);
        return Location{Owner::theirs, w - xBias - crd.x * scale, height - y - yBias};
    }
    return Location{Owner::none, crd.x * scale, y};  // y is not a number
}

// Returns the squared distance, so ranges compared with it must be squared too: (0,0) to (3,4)
// gives 25, not 5.
float BoardModel::pointDistance(const Point& a, const Point& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

std::vector<Point> BoardModel::MirrorRoute(const std::vector<Point>& ours) {
    std::vector<Point> theirs;
    theirs.reserve(ours.size());
    for (const Point& p : ours) {
        const Location loc = coordinateToLoc(p);
        const Owner other = loc.owner == Owner::theirs ? Owner::ours : Owner::theirs;
        // The location is kept and only its owner changes; the points stay in route order.
        theirs.push_back(locToCoordinate(other, loc.x, loc.y));
    }
    return theirs;
}

int BoardModel::InstantiateItem(const ItemController& referenceItem, Owner owner, Point positionPoint,
                                int posIndex) {
    Ship& ship = Battle::ship(owner);
    int index = -1;
    // The lowest free slot is reused first. With three items and slot 1 empty the index is 1; with
    // none empty it is 3, one past the last.
    for (int i = 0; i < ship.itemCount(); ++i) {
        if (ship.item(i).weaponType == WeaponType::None) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = ship.itemCount();
    }
    ItemController& placed = ship.PutItem(index, ItemFactory::initializeItem(referenceItem));
    placed.index = index;
    placed.posIndex = posIndex;
    placed.realPosition = positionPoint;
    placed.owner = owner;
    // Told last, so the board sees the item with its index, position and owner already set.
    BoardServices().OnItemInstantiated(owner, index, placed);
    return index;
}

}  // namespace Korvane::CxClient
