/*
 * Checks how transforms in a hierarchy combine and what happens when the hierarchy changes. The
 * tests build small trees through engine_, alter local values, parents or sibling order, and read
 * the results back from descendants. World values have to follow each change at once, as no frame
 * is stepped between a write and the read after it.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(EngineTest, WorldPlacementComposesPositionRotationAndScale) {
    auto parent = engine_.CreateObject("P");
    auto& pt = parent->GetTransform();
    pt.SetLocalPosition({10, 0, 1});
    pt.SetLocalRotation(90);
    pt.SetLocalScale({2, 2, 1});
    auto child = engine_.CreateObject("C", parent.Get());
    auto& ct = child->GetTransform();
    ct.SetLocalPosition({1, 0, 0.5f});
    ct.SetLocalRotation(45);

    // Scale applies first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves to (10, 2). Depth is 1 + 0.5, since the parent's z scale is 1.
    ExpectNear(ct.Position(), {10, 2, 1.5f});
    EXPECT_FLOAT_EQ(ct.Rotation(), 135.0f);
    ExpectNear(ct.LossyScale(), {2, 2, 1});
    ExpectNear(ct.InverseTransformPoint(ct.TransformPoint({3, -4, 0})), {3, -4, 0});

    // World setters work back to local values. With the parent at (10, 0, 1), the world point (10,
    // 0, 0) is one unit behind it in z, and a world rotation of 0 needs -90 under a parent turned
    // by 90.
    ct.SetPosition({10, 0, 0});
    ExpectNear(ct.LocalPosition(), {0, 0, -1});
    ct.SetRotation(0);
    EXPECT_FLOAT_EQ(ct.LocalRotation(), -90.0f);
}

TEST_F(EngineTest, CachedWorldPlacementFollowsEveryAncestorChange) {
    auto grand = engine_.CreateObject("G");
    auto parent = engine_.CreateObject("P", grand.Get());
    auto child = engine_.CreateObject("C", parent.Get());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Reading the position between changes gives the cache a chance to fill, so each later read
    // would show a stale value if a change failed to reach the child.
    ExpectNear(child->GetTransform().Position(), {1, 0, 0});
    grand->GetTransform().SetLocalPosition({0, 5, 0});
    ExpectNear(child->GetTransform().Position(), {1, 5, 0});
    parent->GetTransform().SetLocalRotation(90);
    // The child's offset (1, 0) turns to (0, 1) around the parent, which stands at (0, 5).
    ExpectNear(child->GetTransform().Position(), {0, 6, 0});
    auto other = engine_.CreateObject("O");
    other->GetTransform().SetLocalPosition({-10, 0, 0});
    // Passing false keeps the local position, so the child lands at -10 + 1 = -9, and scaling the
    // new parent by 3 moves it to -10 + 3 = -7.
    child->GetTransform().SetParent(&other->GetTransform(), false);
    ExpectNear(child->GetTransform().Position(), {-9, 0, 0});
    other->GetTransform().SetLocalScale({3, 3, 3});
    ExpectNear(child->GetTransform().Position(), {-7, 0, 0});
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacementUnlessAskedNot) {
    auto a = engine_.CreateObject("A");
    a->GetTransform().SetLocalPosition({5, 5, 0});
    a->GetTransform().SetLocalScale({2, 2, 2});
    auto b = engine_.CreateObject("B");
    b->GetTransform().SetLocalPosition({1, 2, 3});

    ASSERT_TRUE(b->GetTransform().SetParent(&a->GetTransform()));
    ExpectNear(b->GetTransform().Position(), {1, 2, 3});
    ExpectNear(b->GetTransform().LossyScale(), {1, 1, 1});
    EXPECT_EQ(a->ChildCount(), 1u);

    ASSERT_TRUE(b->GetTransform().SetParent(nullptr, false));
    ExpectNear(b->GetTransform().Position(), b->GetTransform().LocalPosition());
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(EngineTest, AnObjectCannotBecomeItsOwnAncestor) {
    auto a = engine_.CreateObject("A");
    auto b = engine_.CreateObject("B", a.Get());
    // The new parent is a's own child, so accepting it would close a loop.
    EXPECT_FALSE(a->GetTransform().SetParent(&b->GetTransform()));
    EXPECT_FALSE(a->GetTransform().SetParent(&a->GetTransform()));
    EXPECT_EQ(b->Parent(), a.Get());
}

TEST_F(EngineTest, ReparentingUnderAnInactiveParentDisables) {
    auto off = engine_.CreateObject("Off");
    off->SetActive(false);
    auto moved = engine_.CreateObject("M");
    moved->AddComponent<Recorder>(journal_);
    // Drops whatever adding the component logged, so the comparison sees the move alone.
    journal_.clear();
    moved->GetTransform().SetParent(&off->GetTransform());
    EXPECT_EQ(journal_, (std::vector<std::string>{"M.OnDisable"}));
    EXPECT_FALSE(moved->ActiveInHierarchy());
}

TEST_F(EngineTest, SiblingOrderAndPathsAreKept) {
    auto root = engine_.CreateObject("Root");
    auto a = engine_.CreateObject("a", root.Get());
    auto b = engine_.CreateObject("b", root.Get());
    auto c = engine_.CreateObject("c", root.Get());
    engine_.CreateObject("deep", c.Get());
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 2);

    // The order goes from a, b, c to c, a, b, then c, b, a, and finally b, c, a.
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &c->GetTransform());
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(root->GetTransform().GetChild(2), &a->GetTransform());
    b->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root->GetTransform().GetChild(0), &b->GetTransform());

    ASSERT_NE(root->GetTransform().Find("c/deep"), nullptr);
    EXPECT_EQ(root->GetTransform().Find("c/deep")->GetGameObject().Name(), "deep");
    EXPECT_EQ(root->GetTransform().Find("deep"), nullptr) << "a plain name searches direct children only";
    EXPECT_EQ(root->GetTransform().Find("c/missing"), nullptr);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
