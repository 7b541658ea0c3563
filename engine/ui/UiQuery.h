#pragma once
// Looks at the live UI as a player meets it: objects addressed by path, where each one is on the
// output, what of it the masks above leave visible, whether a tap at its centre reaches it, and
// whether its text fits its box. Test tools (the client's script driver, the screen checks) read
// the UI through this; the game itself does not.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/presentation/UiTree.h"
#include "engine/render/Geometry.h"

namespace Korvane::Engine {

class GameEngine;
class GameObject;
class Presentation;
class UiText;

// A path of object names from a scene root, separated by '/'. "Item[2]" is the third of the
// siblings named "Item" (counting from 0); "*" is any one object. Inactive objects are found too,
// except by "Item[active]": the first "Item" active with its ancestors that leads to a match (one of
// pooled list entries, say, that shows a given mark).
struct UiPathStep {
    std::string name;  // empty for "*"
    int index = -1;    // -1: the first that leads to a match
    bool any = false;
    bool activeOnly = false;
};
struct UiPath {
    std::vector<UiPathStep> steps;
    // The parsed path, or nullopt with the reason in `error`.
    static std::optional<UiPath> Parse(std::string_view text, std::string* error = nullptr);
};

// The first object (depth first, in sibling order) the path leads to from the roots of the loaded
// scenes and the kept objects; null when none.
GameObject* FindUiObject(GameEngine& engine, const UiPath& path);
GameObject* FindUiObject(GameEngine& engine, std::string_view path);
// The object's path from its scene root, with an index on each name its siblings share.
std::string UiObjectPath(const GameObject& object);

struct UiObjectState {
    bool active = false;         // active with every ancestor
    bool onCanvas = false;       // below a canvas, every canvas on the way up enabled
    bool hasRect = false;        // a UI object (it has a rect transform)
    RectF screenRect;            // its rectangle's bounds in output pixels (origin top left)
    RectI visibleRect;           // what the masks above it and the output's edges leave of it
    bool clippedByMask = false;  // a mask above it cuts some of it off
    float alpha = 1;  // the canvas groups' alpha (a transparent graphic of its own still holds its children)
    bool interactive = false;  // an enabled selectable that takes input
    Vec2 centre;  // of its rectangle; for a world object, where the main camera shows its position
    GameObject* hitAtCentre = nullptr;  // the topmost raycast target at its centre
    // A tap at its centre lands on it: the topmost target there is the object, one of its
    // children, or the object it belongs to (a button's caption).
    bool tapReaches = false;
    // Its text (an object with a UiText), and whether the text needs more than its box.
    const UiText* text = nullptr;
    bool textOverflows = false;
    Vec2 textSize;  // what the text needs, in output pixels
    Vec2 boxSize;   // its box, in output pixels

    bool Visible() const {
        return active && (!hasRect || (onCanvas && alpha > 0.001f && !visibleRect.Empty()));
    }
};
UiObjectState InspectUiObject(Presentation& presentation, GameObject& object);
// Whether a touch that lands on `hit` (the topmost raycast target) reaches `object`: the hit is the
// object, one of its children, or the object it belongs to.
bool TouchReaches(const GameObject& object, const GameObject* hit);

// The UI as of one moment (laid out once for the current output), for many questions in a row.
class UiSnapshot {
public:
    explicit UiSnapshot(Presentation& presentation);
    ~UiSnapshot();
    UiObjectState Inspect(GameObject& object);
    // The topmost raycast target at a point of the output, as the event system finds it.
    GameObject* RaycastTop(Vec2 screen) const;

private:
    Presentation& p_;
    std::vector<UiItem> items_;
};

// The UI tree of every loaded scene and the kept objects, one object a line, indented by depth:
// name, rectangle, visible share, text and flags. Inactive subtrees are one line each.
std::string DumpUiTree(Presentation& presentation);

}  // namespace Korvane::Engine
