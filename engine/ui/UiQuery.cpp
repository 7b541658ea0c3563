/*
 * Finds UI objects by path and reports how they appear on the output. Parse turns text into steps,
 * and Descend matches them against the scene roots and then the children, backtracking where a
 * branch fails. UiSnapshot gathers the UI items once for its raycasts, while Inspect reads the
 * object's components and ancestors at the time of the call. The tree dump runs Inspect on the
 * active nodes that have a rect transform, sharing one snapshot.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene2d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycast.h"

namespace Korvane::Engine {
namespace {

bool Matches(const UiPathStep& step, const GameObject& object) {
    return (step.any || object.Name() == step.name) && (!step.activeOnly || object.ActiveInHierarchy());
}

// Depth-first over the candidates at one level; `index` counts the same-named siblings.
GameObject* Descend(const std::vector<GameObject*>& candidates, const UiPath& path, std::size_t depth) {
    const UiPathStep& step = path.steps[depth];
    // Restarts with each candidate list, so an index counts under one parent. "A/B[1]" needs a
    // second B below a single A; two As with one B each don't match.
    int seen = 0;
    for (GameObject* candidate : candidates) {
        if (!Matches(step, *candidate))
            continue;
        const int position = seen++;
        if (step.index >= 0 && position != step.index)
            continue;
        if (depth + 1 == path.steps.size())
            return candidate;
        std::vector<GameObject*> children;
        children.reserve(candidate->ChildCount());
        for (std::size_t i = 0; i < candidate->ChildCount(); ++i)
            children.push_back(&candidate->ChildAt(i));
        if (GameObject* found = Descend(children, path, depth + 1))
            return found;
        // No other candidate at this level can hold the same position, so the search here ends.
        // Without an index the loop goes on to the next match, which lets a later "Item" succeed
        // where the first had no fitting child.
        if (step.index >= 0)
            return nullptr;
    }
    return nullptr;
}

// A null object gives false, as the loop never starts.
bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == &ancestor)
            return true;
    return false;
}

// The format must take its values as doubles, which is why whole pixel numbers are printed with
// %.0f. Output past 95 characters is cut off.
std::string Format(const char* format, double a, double b, double c, double d) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

void DumpNode(UiSnapshot& snapshot, GameObject& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node.Name().empty() ? std::string("(unnamed)") : node.Name();
    // ActiveSelf is enough here, because the recursion doesn't go below an inactive node. The
    // number printed counts direct children.
    if (!node.ActiveSelf()) {
        out += "  [inactive]";
        if (node.ChildCount() > 0)
            out += " (" + std::to_string(node.ChildCount()) + " children)";
        out += '\n';
        return;
    }
    if (node.GetComponent<RectTransform>()) {
        const UiObjectState s = snapshot.Inspect(node);
        const RectI r = s.screenRect.Rounded();
        out += Format("  %.0f,%.0f %.0fx%.0f", r.x, r.y, r.w, r.h);
        if (!s.Visible())
            out += "  hidden";
        else if (!(s.visibleRect == r))
            out += Format("  visible %.0f,%.0f %.0fx%.0f", s.visibleRect.x, s.visibleRect.y, s.visibleRect.w,
                          s.visibleRect.h);
        // Printed for any selectable that takes input, so toggles and sliders show as "button"
        // too.
        if (s.interactive)
            out += s.tapReaches ? "  button" : "  button(covered)";
        if (s.text) {
            out += "  \"" + s.text->Text() + "\"";
            if (s.textOverflows)
                out += Format("  overflows (needs %.0fx%.0f of %.0fx%.0f)", s.textSize.x, s.textSize.y,
                              s.boxSize.x, s.boxSize.y);
        }
    }
    out += '\n';
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        DumpNode(snapshot, node.ChildAt(i), depth + 1, out);
}

}  // namespace

std::optional<UiPath> UiPath::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<UiPath> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty())
        return fail("an empty path");
    UiPath path;
    std::size_t start = 0;
    // The <= matters for a trailing slash: "A/" leaves start equal to the size, and the extra
    // round meets an empty part and fails instead of accepting the path as "A".
    while (start <= text.size()) {
        const std::size_t slash = text.find('/', start);
        std::string_view part =
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty())
            return fail("an empty name in the path \"" + std::string(text) + "\"");
        UiPathStep step;
        if (part.back() == ']') {
            // The last '[' is taken, so "a[1][2]" is the name "a[1]" with index 2.
            const std::size_t open = part.rfind('[');
            if (open == std::string_view::npos)
                return fail("a ']' without '[' in \"" + std::string(part) + "\"");
            const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
            if (digits == "active") {
                step.activeOnly = true;
            } else {
                int index = 0;
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The end check refuses trailing characters such as "2x", which from_chars alone
                // would read as 2.
                if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
                    index < 0 || index > 100000)
                    return fail("not an index: \"" + std::string(part) + "\"");
                step.index = index;
            }
            part = part.substr(0, open);
            if (part.empty())
                return fail("an index without a name: \"" + std::string(text) + "\"");
        }
        // "*[active]" passes, since it sets no index, while "*[2]" is refused.
        if (part == "*") {
            if (step.index >= 0)
                return fail("'*' takes no index");
            step.any = true;
        } else {
            step.name = std::string(part);
        }
        path.steps.push_back(std::move(step));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return path;
}

GameObject* FindUiObject(GameEngine& engine, const UiPath& path) {
    // A path built by hand may have no steps, and Descend reads the first one unconditionally.
    if (path.steps.empty())
        return nullptr;
    // The roots of every scene count as siblings, so an index on the first name counts across scenes.
    std::vector<GameObject*> roots;
    for (Scene* scene : engine.Scenes().AllScenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            roots.push_back(&scene->RootAt(i));
    return Descend(roots, path, 0);
}

// Malformed text and a path that leads nowhere both give null; call UiPath::Parse for the reason.
GameObject* FindUiObject(GameEngine& engine, std::string_view text) {
    const std::optional<UiPath> path = UiPath::Parse(text);
    return path ? FindUiObject(engine, *path) : nullptr;
}

std::string UiObjectPath(const GameObject& object) {
    std::vector<std::string> parts;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        std::string part = o->Name();
        // The same-named siblings before it, and whether it has any at all.
        int before = 0, total = 0;
        if (const GameObject* parent = o->Parent()) {
            for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
                const GameObject& sibling = parent->ChildAt(i);
                if (sibling.Name() != o->Name())
                    continue;
                // Before counting itself, total is the number of same-named siblings ahead. Among
                // A, B, A the last gets before 1 and total 2, hence "A[1]", and the first becomes
                // "A[0]".
                if (&sibling == o)
                    before = total;
                ++total;
            }
        }
        if (total > 1)
            part += "[" + std::to_string(before) + "]";
        parts.push_back(std::move(part));
    }
    std::string path;
    // The parts were collected from the object upwards, so they are joined in reverse.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += *it;
    }
    return path;
}

// The items stay as collected here, so take a new snapshot after the UI changes. The presentation
// is held by reference and must outlive it.
UiSnapshot::UiSnapshot(Presentation& p) : p_(p), items_(CollectUi(p)) {}
UiSnapshot::~UiSnapshot() = default;

GameObject* UiSnapshot::RaycastTop(Vec2 screen) const {
    return TopRaycastTarget(items_, screen);
}

// Collects the whole UI for one answer; for several objects, keep one UiSnapshot and call its
// Inspect.
UiObjectState InspectUiObject(Presentation& p, GameObject& object) {
    return UiSnapshot(p).Inspect(object);
}

bool TouchReaches(const GameObject& object, const GameObject* hit) {
    // Either may be the ancestor, at any distance. Two siblings don't reach each other.
    return hit != nullptr && (IsAncestorOrSelf(object, hit) || IsAncestorOrSelf(*hit, &object));
}

UiObjectState UiSnapshot::Inspect(GameObject& object) {
    Presentation& p = p_;
    UiObjectState s;
    s.active = object.ActiveInHierarchy();
    RectTransform* rt = object.GetComponent<RectTransform>();
    s.hasRect = rt != nullptr;
    // The result has a rectangle of no size at the projected point. Without a main camera the
    // position fields keep their defaults.
    if (!rt) {
        // A world object: where the main camera shows its position.
        if (Camera* camera = p.MainCamera()) {
            const Vec2 at = camera->WorldToScreenPoint(object.GetTransform().Position());
            s.centre = {at.x, at.y};
            s.screenRect = {at.x, at.y, 0, 0};
        }
        return s;
    }

    bool sawCanvas = false, canvasesOn = true, groupsDone = false;
    const RectI output{0, 0, p.Renderer().Width(), p.Renderer().Height()};
    RectI clip = output;
    // One walk to the root gathers canvas state, group alpha and mask clipping.
    for (GameObject* o = &object; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            sawCanvas = true;
            canvasesOn = canvasesOn && c->Enabled();
        }
        // Alphas multiply on the way up: 0.5 here and 0.5 above give 0.25. A group that ignores
        // its parents still adds its own alpha, then ends the product, though the walk goes on for
        // canvases and masks.
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !groupsDone) {
            s.alpha *= g->Alpha();
            groupsDone = g->IgnoreParentGroups();
        }
        // A mask clips what is below it, so one on the inspected object itself is left out.
        if (o != &object) {
            if (RectMask* mask = o->GetComponent<RectMask>(); mask && mask->Enabled()) {
                if (RectTransform* maskRect = o->GetComponent<RectTransform>()) {
                    // The mask counts as its upright bounding box in whole pixels, even when it is
                    // rotated.
                    const RectI bounds = UiLocalToScreen(p, *o).Bounds(maskRect->Rect()).Rounded();
                    clip = clip.Intersect(bounds);
                }
            }
        }
    }
    s.onCanvas = sawCanvas && canvasesOn;

    const Affine2 toScreen = UiLocalToScreen(p, object);
    s.screenRect = toScreen.Bounds(rt->Rect());
    const RectI rounded = s.screenRect.Rounded();
    s.visibleRect = rounded.Intersect(clip);
    // Both sides are cut to the output first, so running off the screen isn't taken for masking.
    // On an output 100 wide, a rectangle from 80 to 120 is 80 to 100 on both sides; a mask ending
    // at 90 makes them differ.
    s.clippedByMask = !(rounded.Intersect(output) == rounded.Intersect(clip));
    s.centre = {s.screenRect.x + s.screenRect.w / 2, s.screenRect.y + s.screenRect.h / 2};

    if (Selectable* sel = object.GetComponent<Selectable>())
        s.interactive = s.active && sel->IsInteractable();
    if (s.active && s.onCanvas) {
        s.hitAtCentre = RaycastTop(s.centre);
        // The hit alone isn't enough: it may be an ancestor while the object's own centre is
        // masked away, so the centre must also lie in the visible part. Right and bottom edges are
        // exclusive.
        s.tapReaches = TouchReaches(object, s.hitAtCentre) && s.visibleRect.w > 0 &&
                       s.centre.x >= s.visibleRect.x && s.centre.x < s.visibleRect.x + s.visibleRect.w &&
                       s.centre.y >= s.visibleRect.y && s.centre.y < s.visibleRect.y + s.visibleRect.h;
    }

    if (UiText* text = object.GetComponent<UiText>()) {
        s.text = text;
        // The lengths of the transformed axes give the scale without the rotation: a = 0 and b =
        // 2, a quarter turn at double size, still gives 2.
        const float sx = std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
        const float sy = std::sqrt(toScreen.c * toScreen.c + toScreen.d * toScreen.d);
        const RectF box = rt->Rect();
        const int w = static_cast<int>(std::lround(box.w * sx)),
                  h = static_cast<int>(std::lround(box.h * sy));
        s.boxSize = {static_cast<float>(w), static_cast<float>(h)};
        // For empty text, or a box without area or over 8192 pixels on a side, nothing is
        // measured: textSize keeps its default and no overflow is reported.
        if (!text->Text().empty() && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
            // The style as the label's drawing lays it out at this scale (in the default family).
            TextStyle style;
            // Font size follows the vertical scale, at least 1: 24 at 1.5 becomes 36.
            style.size = std::max(1, static_cast<int>(std::lround(text->FontSize() * sy)));
            style.alignment = text->Alignment();
            style.richText = text->RichText();
            style.rightToLeft =
                text->RightToLeft() || (text->FollowLanguageDirection() && p.Texts().IsRightToLeft());
            // Needs the fields above filled in, as it takes the style as input; its result
            // replaces the plain scaled size before measuring.
            style.size = text->FittedSize(p, style, w, h, sy);
            s.textSize = p.Text().Measure(text->Text(), style, w);
            // A pixel of rounding either way is no overflow.
            s.textOverflows =
                s.textSize.x > static_cast<float>(w) + 1 || s.textSize.y > static_cast<float>(h) + 1;
        }
    }
    return s;
}

std::string DumpUiTree(Presentation& p) {
    std::string out;
    // Shared by all scenes, so the items are collected once rather than for each node.
    UiSnapshot snapshot(p);
    for (Scene* scene : p.Engine().Scenes().AllScenes()) {
        out += "scene " + scene->Name() + "\n";
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            DumpNode(snapshot, scene->RootAt(i), 1, out);
    }
    return out;
}

}  // namespace Korvane::Engine
