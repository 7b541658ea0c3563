/*
 * Tests helpers that act on a transform and its children, and on single components of vectors.
 * Destroying and hiding are checked through references and active flags, with a frame step where
 * the removal is deferred. The component search is run on a small tree in which the wanted
 * component is neither on the start object nor on its first child.
 */
#include <gtest/gtest.h>

#include "client/app/utility/TransformEx.h"
#include "engine/Engine.h"
#include "engine/scene2d/SpriteRenderer.h"

namespace Korvane::Utility {
namespace {

using namespace Engine;

TEST(TransformExTest, DestroyAllChildrenRemovesEveryChildAtOnceOrAtTheFramesEnd) {
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    auto list = engine.CreateObject("List");
    std::vector<Ref<GameObject>> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(engine.CreateObject("Row", list.Get()));
    // True destroys within the call, so the children are gone and their references false without a
    // frame step.
    TransformEx::DestroyAllChildren(list->GetTransform(), true);
    EXPECT_EQ(list->ChildCount(), 0u);
    for (const auto& row : rows)
        EXPECT_FALSE(row);

    for (int i = 0; i < 3; ++i)
        rows[static_cast<std::size_t>(i)] = engine.CreateObject("Row", list.Get());
    // False leaves the objects alive until the end of the frame, so code that runs later in the
    // same frame can still reach them.
    TransformEx::DestroyAllChildren(list->GetTransform(), false);
    EXPECT_TRUE(rows[0]) << "still there until the frame ends";
    runner.Step();
    EXPECT_EQ(list->ChildCount(), 0u);
    for (const auto& row : rows)
        EXPECT_FALSE(row);
}

TEST(TransformExTest, VectorComponentsChangeOrGrowAndMultiply) {
    const Vec3 v{1, 2, 3};
    EXPECT_EQ(TransformEx::ChangeX(v, 5), (Vec3{5, 2, 3}));
    // The last argument switches from setting to adding: 1 + 5 = 6, where the call above simply
    // puts 5.
    EXPECT_EQ(TransformEx::ChangeX(v, 5, true), (Vec3{6, 2, 3}));
    EXPECT_EQ(TransformEx::MultiplyZ(v, 2), (Vec3{1, 2, 6}));
    Vec3 w = v;
    // Changes its argument instead of returning a copy: 2 + (-1) = 1.
    TransformEx::ChangeYInPlace(w, -1, true);
    EXPECT_EQ(w, (Vec3{1, 1, 3}));
    EXPECT_EQ(TransformEx::ChangeX(Vec2{1, 2}, 7), (Vec2{7, 2}));
}

TEST(TransformExTest, HideAllChildrenAndResetPsr) {
    HeadlessRunner runner;
    auto parent = runner.Engine().CreateObject("P");
    auto a = runner.Engine().CreateObject("A", parent.Get());
    auto b = runner.Engine().CreateObject("B", parent.Get());
    auto grandchild = runner.Engine().CreateObject("G", a.Get());
    TransformEx::HideAllChildren(parent->GetTransform());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    // The flag asked for is the object's own. The grandchild keeps it although its parent is now
    // hidden.
    EXPECT_TRUE(grandchild->ActiveSelf()) << "direct children only";
    // All three values differ from their defaults, so a part that the reset left out would show up
    // below.
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->GetTransform().SetLocalRotation(45);
    a->GetTransform().SetLocalScale({2, 2, 2});
    TransformEx::ResetPSR(a->GetTransform());
    EXPECT_EQ(a->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(a->GetTransform().LocalRotation(), 0);
    EXPECT_EQ(a->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

TEST(TransformExTest, AComponentBelowIsFoundButNeverTheOwnOne) {
    HeadlessRunner runner;
    auto parent = runner.Engine().CreateObject("Panel");
    parent->AddComponent<SpriteRenderer>();
    auto hidden = runner.Engine().CreateObject("Hidden", parent.Get());
    hidden->AddComponent<SpriteRenderer>();
    // This child precedes the row and has the component too, so a search that did not skip
    // inactive objects would return it instead of the icon.
    hidden->SetActive(false);
    auto row = runner.Engine().CreateObject("Row", parent.Get());
    auto icon = runner.Engine().CreateObject("Icon", row.Get());
    auto& wanted = icon->AddComponent<SpriteRenderer>();
    EXPECT_EQ(TransformEx::GetComponentInChildrenIgnoreParent<SpriteRenderer>(parent->GetTransform()),
              &wanted);
    // The icon has no children, and its own renderer does not count, so nothing is found.
    EXPECT_EQ(TransformEx::GetComponentInChildrenIgnoreParent<SpriteRenderer>(icon->GetTransform()), nullptr);
}

}  // namespace
}  // namespace Korvane::Utility
