/*
 * Checks what a Ref reports once its object is gone, and which objects the lookups by component
 * type, tag and name return. A Ref goes through an id made of a slot index and a generation, so a
 * handle to a destroyed object stays absent even when its slot is taken again. Destroy leaves the
 * object alive until runner_.Step() ends the frame, while DestroyImmediate acts at once. Lookups
 * pass over inactive objects unless a true argument asks for them.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

struct Marker : Component {
    int value = 0;
};
// Adds no members: the tests need a second type to tell an exact match from a match through the
// base class.
struct DerivedMarker : Marker {};

TEST_F(EngineTest, EveryHandleOfADestroyedObjectTestsAbsent) {
    auto object = engine_.CreateObject("O");
    // The child is never destroyed by name. Its handle must go absent because its parent goes.
    auto child = engine_.CreateObject("C", object.Get());
    Ref<DerivedMarker> derived(object->AddComponent<DerivedMarker>());
    Ref<Marker> asBase = derived;
    Ref<Component> asComponent = derived;
    Ref<Object> asObject = object;
    const Ref<GameObject> copy = object;

    engine_.Destroy(object);
    EXPECT_TRUE(copy) << "alive until the end of the frame";
    runner_.Step();

    // The handles have different types, so each is turned into a bool first to fit one list.
    for (bool alive : {static_cast<bool>(object), static_cast<bool>(copy), static_cast<bool>(child),
                       static_cast<bool>(derived), static_cast<bool>(asBase), static_cast<bool>(asComponent),
                       static_cast<bool>(asObject)}) {
        EXPECT_FALSE(alive);
    }
    EXPECT_EQ(asBase.Get(), nullptr);
    // Access through an absent handle throws instead of following a null pointer, while Get()
    // above just returns null.
    EXPECT_THROW(asBase->value = 1, MissingObjectError);
}

TEST_F(EngineTest, AReusedSlotDoesNotRevive) {
    auto first = engine_.CreateObject("first");
    // The id is copied while the object is alive, to compare it with that of the next object.
    const ObjectId oldId = first.Id();
    engine_.DestroyImmediate(first);
    runner_.Step();
    auto second = engine_.CreateObject("second");
    EXPECT_EQ(second.Id().index, oldId.index) << "the table reuses freed slots";
    EXPECT_NE(second.Id().generation, oldId.generation);
    EXPECT_FALSE(first);
    EXPECT_EQ(second->Name(), "second");
    // Both handles carry the same slot index, so the generation alone keeps them apart.
    EXPECT_FALSE(first == second);
}

TEST(HandleLifetime, HandlesOutliveTheirEngine) {
    // Declared outside the block so that it outlasts the runner and the engine inside it.
    Ref<GameObject> survivor;
    {
        HeadlessRunner runner;
        survivor = runner.Engine().CreateObject("kept");
        runner.Engine().DontDestroyOnLoad(*survivor);
        EXPECT_TRUE(survivor);
    }
    EXPECT_FALSE(survivor);
    EXPECT_EQ(survivor.Get(), nullptr);
}

TEST_F(EngineTest, RefCastFindsTheDynamicType) {
    auto object = engine_.CreateObject("O");
    // The handle's static type is Component, so the casts below can succeed only by looking at the
    // object itself.
    Ref<Component> component(object->AddComponent<DerivedMarker>());
    EXPECT_TRUE(RefCast<DerivedMarker>(component));
    EXPECT_TRUE(RefCast<Marker>(component));
    Ref<Component> other(object->AddComponent<Marker>());
    EXPECT_FALSE(RefCast<DerivedMarker>(other));
}

TEST_F(EngineTest, ComponentLookupsSeeTypesSubtypesChildrenAndInactiveOnRequest) {
    auto root = engine_.CreateObject("Root");
    auto hidden = engine_.CreateObject("Hidden", root.Get());
    auto shown = engine_.CreateObject("Shown", root.Get());
    // The hidden child comes first among the siblings, so a search that includes inactive objects
    // meets its marker before the shown one.
    auto& onHidden = hidden->AddComponent<DerivedMarker>();
    auto& onShown = shown->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), &onShown);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), &onHidden);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<DerivedMarker>(true).size(), 1u);
    // Asking a component searches the object it sits on, and so finds the component itself.
    EXPECT_EQ(onHidden.GetComponent<Marker>(), &onHidden);
    // The search upwards starts at the object itself, not at its parent.
    EXPECT_EQ(shown->GetComponentInParent<Marker>(), &onShown);

    EXPECT_EQ(engine_.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(engine_.FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(engine_.FindObjectOfType<DerivedMarker>(), nullptr);
    EXPECT_EQ(engine_.FindObjectOfType<DerivedMarker>(true), &onHidden);
}

TEST_F(EngineTest, TagsAndNamesFindActiveObjects) {
    auto canvas = engine_.CreateObject("Canvas");
    canvas->SetTag("UIElementCanvas");
    auto panel = engine_.CreateObject("Panel", canvas.Get());
    auto other = engine_.CreateObject("Other");
    other->SetTag("UIElementCanvas");
    other->SetActive(false);

    EXPECT_EQ(engine_.FindWithTag("UIElementCanvas"), canvas.Get());
    EXPECT_EQ(engine_.FindGameObjectsWithTag("UIElementCanvas").size(), 1u);
    // A slash walks from parent to child, while the bare name on the next line also finds the
    // nested object.
    EXPECT_EQ(engine_.Find("Canvas/Panel"), panel.Get());
    EXPECT_EQ(engine_.Find("Panel"), panel.Get());
    EXPECT_EQ(engine_.Find("Other"), nullptr);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
