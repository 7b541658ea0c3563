/*
 * Walks the live UI tree and collects a line of text for each layout problem. CheckScreen takes
 * one snapshot and sends the roots of all scenes through Checker::Visit, which goes depth first
 * and passes objects with a RectTransform to CheckObject. That tests text against its box,
 * tappable objects against the output, and the children of a layout group against each other,
 * adding to the shared problems list.
 */
#include "client/main/ScreenChecks.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/ui/UiQuery.h"

namespace Korvane::CxClient::Main {

namespace {

std::string RectText(const Engine::RectF& r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f,%.0f %.0fx%.0f", r.x, r.y, r.w, r.h);
    return buffer;
}

// Overlap of more than half a pixel both ways (touching edges are fine).
bool Overlap(const Engine::RectF& a, const Engine::RectF& b) {
    // Negative when the two lie apart. With a ending at x 100, b starting at 99.6 shares 0.4 and
    // passes, while one starting at 99 shares 1 and counts, provided the heights overlap as well.
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

bool TakesPartInLayout(const Engine::GameObject& child) {
    if (!child.ActiveSelf() || !child.GetComponent<Engine::RectTransform>())
        return false;
    const auto* element = child.GetComponent<Engine::LayoutElement>();
    return element == nullptr || !element->ignoreLayout;
}

// A scroll view's content may lie beyond the output: the player scrolls to it.
bool InScrollView(const Engine::GameObject& node) {
    // Starts at the parent, so a scroll view is not excused by its own ScrollRect, only by an
    // enabled one further up.
    for (const Engine::GameObject* o = node.Parent(); o; o = o->Parent())
        if (const auto* scroll = o->GetComponent<Engine::ScrollRect>(); scroll && scroll->Enabled())
            return true;
    return false;
}

struct Checker {
    Engine::Presentation& view;
    Engine::UiSnapshot snapshot;
    std::vector<std::string> problems;

    void Visit(Engine::GameObject& node) {
        // An inactive object ends the walk for its whole subtree. An object without a
        // RectTransform is only skipped itself; its children are still visited.
        if (!node.ActiveInHierarchy())
            return;
        if (node.GetComponent<Engine::RectTransform>())
            CheckObject(node);
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            Visit(node.ChildAt(i));
    }

    void CheckObject(Engine::GameObject& node) {
        const Engine::UiObjectState s = snapshot.Inspect(node);
        // Leaves out all three checks for this object, including the one on its layout children,
        // but Visit still goes on to the children themselves.
        if (!s.Visible())
            return;
        const float width = static_cast<float>(view.Renderer().Width());
        const float height = static_cast<float>(view.Renderer().Height());
        if (s.text && s.textOverflows) {
            char needs[96];
            std::snprintf(needs, sizeof needs, "needs %.0fx%.0f, its box is %.0fx%.0f", s.textSize.x,
                          s.textSize.y, s.boxSize.x, s.boxSize.y);
            problems.push_back("text runs outside its box: " + Engine::UiObjectPath(node) + " \"" +
                               s.text->Text() + "\" " + needs);
        }
        if (s.interactive && !s.clippedByMask && !InScrollView(node)) {
            const Engine::RectF& r = s.screenRect;
            // One pixel of slack for rounding: on an output 1280 wide a right edge at 1280.8
            // passes and one at 1281.5 is reported. Sticking out on one side is enough.
            if (r.x < -1 || r.y < -1 || r.x + r.w > width + 1 || r.y + r.h > height + 1)
                problems.push_back("interactive object outside the output: " + Engine::UiObjectPath(node) +
                                   " at " + RectText(r));
        }
        const auto* group = node.GetComponent<Engine::LayoutGroup>();
        if (group == nullptr || !group->Enabled())
            return;
        std::vector<std::pair<Engine::GameObject*, Engine::RectF>> children;
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            Engine::GameObject& child = node.ChildAt(i);
            if (!TakesPartInLayout(child))
                continue;
            children.emplace_back(&child, snapshot.Inspect(child).screenRect);
        }
        // Starting j after i compares each pair once and no child with itself: four children make
        // six comparisons.
        for (std::size_t i = 0; i < children.size(); ++i)
            for (std::size_t j = i + 1; j < children.size(); ++j)
                if (Overlap(children[i].second, children[j].second))
                    problems.push_back(
                        "layout siblings overlap: " + Engine::UiObjectPath(*children[i].first) + " (" +
                        RectText(children[i].second) + ") and " + Engine::UiObjectPath(*children[j].first) +
                        " (" + RectText(children[j].second) + ")");
    }
};

}  // namespace

std::vector<std::string> CheckScreen(Engine::Presentation& view) {
    Checker checker{view, Engine::UiSnapshot(view), {}};
    for (Engine::Scene* scene : view.Engine().Scenes().AllScenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            checker.Visit(scene->RootAt(i));
    // A member of a local object is not moved implicitly on return, so without the move the list
    // would be copied.
    return std::move(checker.problems);
}

}  // namespace Korvane::CxClient::Main
