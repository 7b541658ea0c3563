/*
 * Pins down when component hooks run and what may be done to the scene from inside them. Recorder
 * components write each hook as "object.hook" into journal_, and the tests compare the whole
 * journal, so a missing, extra or misplaced call fails. Awake and OnEnable run while an active
 * object is being set up, Start waits for the next frame, and Update and LateUpdate follow in it.
 * Many tests clear the journal after the setup so that just the step under test is left in it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

using Journal = std::vector<std::string>;

TEST_F(EngineTest, HooksRunInTheEngineOrder) {
    auto object = engine_.CreateObject("A");
    object->AddComponent<Recorder>(journal_);
    EXPECT_EQ(journal_, (Journal{"A.Awake", "A.OnEnable"}));
    journal_.clear();

    runner_.Step();
    // Start, Update and LateUpdate share the first frame. The second frame below has no Start any
    // more.
    EXPECT_EQ(journal_, (Journal{"A.Start", "A.Update", "A.LateUpdate"}));
    journal_.clear();

    runner_.Step();
    EXPECT_EQ(journal_, (Journal{"A.Update", "A.LateUpdate"}));
    journal_.clear();

    engine_.Destroy(object);
    EXPECT_TRUE(journal_.empty()) << "Destroy waits for the end of the frame";
    runner_.Step();
    // The doomed component still gets its full last frame, and OnDisable and OnDestroy come after
    // LateUpdate.
    EXPECT_EQ(journal_, (Journal{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(object);
}

TEST_F(EngineTest, AwakeWaitsUntilTheObjectIsFirstActive) {
    auto object = engine_.CreateObject("A");
    object->SetActive(false);
    auto& recorder = object->AddComponent<Recorder>(journal_);
    // Disabled before the object is ever active, which separates the two conditions: Awake needs
    // an active object, OnEnable also an enabled component.
    recorder.SetEnabled(false);
    runner_.Step();
    EXPECT_TRUE(journal_.empty());

    object->SetActive(true);
    EXPECT_EQ(journal_, (Journal{"A.Awake"})) << "a disabled component is awoken but not enabled";
    recorder.SetEnabled(true);
    runner_.Step();
    // The journal was not cleared, so it still opens with the Awake from the activation. Start was
    // held back until the component was enabled.
    EXPECT_EQ(journal_, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(EngineTest, DeactivatingAParentDisablesTheSubtreeAndSkipsItsUpdates) {
    auto parent = engine_.CreateObject("P");
    auto child = engine_.CreateObject("C", parent.Get());
    child->AddComponent<Recorder>(journal_);
    runner_.Step();
    journal_.clear();

    parent->SetActive(false);
    // The child's own flag stays as it was. Only the state combined with its parents changes, so
    // reactivating the parent brings the child back.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    runner_.Step();
    EXPECT_EQ(journal_, (Journal{"C.OnDisable"}));

    journal_.clear();
    parent->SetActive(true);
    runner_.Step();
    EXPECT_EQ(journal_, (Journal{"C.OnEnable", "C.Update", "C.LateUpdate"})) << "Start runs once only";
}

TEST_F(EngineTest, UpdateOrderDecidesAcrossObjectsThenCreationOrder) {
    // The hooks other than Update are emptied so that the journal shows nothing but the order of
    // the updates.
    struct Ordered : Recorder {
        Ordered(Journal& j, int order) : Recorder(j), order_(order) {}
        int UpdateOrder() const override { return order_; }
        void Awake() override {}
        void OnEnable() override {}
        void Start() override {}
        void LateUpdate() override {}
        int order_;
    };
    // Created as 10, -5, 0, 0 and expected as -5, 0, 0, 10: lower numbers go first, and the two
    // zeros keep their order of creation.
    engine_.CreateObject("late")->AddComponent<Ordered>(journal_, 10);
    engine_.CreateObject("first")->AddComponent<Ordered>(journal_, -5);
    engine_.CreateObject("second")->AddComponent<Ordered>(journal_, 0);
    engine_.CreateObject("third")->AddComponent<Ordered>(journal_, 0);
    runner_.Step();
    EXPECT_EQ(journal_, (Journal{"first.Update", "second.Update", "third.Update", "late.Update"}));
}

// A component whose hooks run a scripted action once, to mutate the scene from inside callbacks.
class Scripted : public Recorder {
public:
    // The hook name must equal one of the names passed to Run below, or the action never runs.
    // OnEnable and LateUpdate are not overridden, so they are noted by Recorder but cannot trigger
    // an action.
    Scripted(Journal& j, std::string hook, std::function<void(Scripted&)> action)
        : Recorder(j), hook_(std::move(hook)), action_(std::move(action)) {}
    void Awake() override { Run("Awake"); }
    void Start() override { Run("Start"); }
    void Update() override { Run("Update"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }

private:
    // The hook is noted before the action runs, so in the journal it stands ahead of whatever the
    // action causes. The action is emptied before it is called, so a hook that is reached again,
    // in a later frame or from within the action, does not repeat it.
    void Run(const char* hook) {
        Note(hook);
        if (hook_ == hook && action_)
            std::exchange(action_, nullptr)(*this);
    }
    std::string hook_;
    std::function<void(Scripted&)> action_;
};

TEST_F(EngineTest, ObjectsCreatedInsideUpdateStartInTheNextFrame) {
    Ref<GameObject> spawned;
    engine_.CreateObject("S")->AddComponent<Scripted>(journal_, "Update", [&](Scripted&) {
        spawned = engine_.CreateObject("N");
        spawned->AddComponent<Recorder>(journal_);
    });
    runner_.Step();
    // The new object wakes at once, in the middle of S.Update, but gets neither Start nor
    // LateUpdate in this frame.
    EXPECT_EQ(journal_, (Journal{"S.Awake", "S.OnEnable", "S.Start", "S.Update", "N.Awake", "N.OnEnable",
                                 "S.LateUpdate"}))
        << "LateUpdate of a component not yet started must not run";
    journal_.clear();
    runner_.Step();
    // N.Start comes before S.Update although S is older: pending starts run ahead of the whole
    // update pass.
    EXPECT_EQ(journal_, (Journal{"N.Start", "S.Update", "N.Update", "S.LateUpdate", "N.LateUpdate"}));
}

TEST_F(EngineTest, ComponentsDestroyedInsideUpdateNoLongerRun) {
    Ref<GameObject> victim = engine_.CreateObject("V");
    victim->AddComponent<Recorder>(journal_);
    // The killer updates first and destroys the victim, which comes later in the pass.
    struct Killer : Scripted {
        using Scripted::Scripted;
        // The victim was created first and would otherwise update first. The lower number puts the
        // killer ahead of it.
        int UpdateOrder() const override { return -1; }
    };
    engine_.CreateObject("K")->AddComponent<Killer>(journal_, "Update",
                                                    [&](Scripted&) { engine_.DestroyImmediate(victim); });
    runner_.Step();
    // The starts still follow creation order, V before K. The victim has started but never
    // updates, as it is gone when the pass reaches it.
    EXPECT_EQ(journal_, (Journal{"V.Awake", "V.OnEnable", "K.Awake", "K.OnEnable", "V.Start", "K.Start",
                                 "K.Update", "V.OnDisable", "V.OnDestroy", "K.LateUpdate"}));
    EXPECT_FALSE(victim);
}

TEST_F(EngineTest, AnObjectMayDestroyItselfImmediatelyFromItsOwnHook) {
    auto self = engine_.CreateObject("X");
    // The action uses its own component after destroying it. IsAlive must already answer false
    // then, which the journal records as "gone".
    auto& s = self->AddComponent<Scripted>(journal_, "Update", [&](Scripted& me) {
        engine_.DestroyImmediate(&me.GetGameObject());
        // Still safe to touch after destruction: the memory lives until the frame ends.
        journal_.push_back(me.IsAlive() ? "alive" : "gone");
    });
    (void)s;
    runner_.Step();
    // No X.LateUpdate follows: a component destroyed during Update drops out of the rest of the
    // frame.
    EXPECT_EQ(journal_, (Journal{"X.Awake", "X.OnEnable", "X.Start", "X.Update", "X.OnDisable", "X.OnDestroy",
                                 "gone"}));
    EXPECT_FALSE(self);
}

TEST_F(EngineTest, DestroyInsideOnDestroyAndCreateInsideOnDisableAreSafe) {
    auto a = engine_.CreateObject("A");
    auto b = engine_.CreateObject("B");
    b->AddComponent<Recorder>(journal_);
    Ref<GameObject> created;
    // Two Scripted components share object A, one acting in OnDisable and the other in OnDestroy.
    // That is why each A hook appears twice in the journal.
    a->AddComponent<Scripted>(journal_, "OnDisable",
                              [&](Scripted&) { created = engine_.CreateObject("New"); });
    a->AddComponent<Scripted>(journal_, "OnDestroy", [&](Scripted&) {
        engine_.DestroyImmediate(b);
        engine_.DestroyImmediate(a);  // already being destroyed: ignored
    });
    runner_.Step();
    journal_.clear();
    engine_.DestroyImmediate(a);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_TRUE(created);
    // An object created while another is being torn down is a normal live one and does not go with
    // it.
    EXPECT_TRUE(created->ActiveInHierarchy());
    // Both components of A are disabled before either is destroyed. B's hooks come last because
    // they run nested inside the second A.OnDestroy, which is noted before its action.
    EXPECT_EQ(journal_, (Journal{"A.OnDisable", "A.OnDisable", "A.OnDestroy", "A.OnDestroy", "B.OnDisable",
                                 "B.OnDestroy"}));
    runner_.Step();  // frees the graveyard
}

TEST_F(EngineTest, DestroyingAParentDestroysTheWholeSubtreeParentFirst) {
    auto root = engine_.CreateObject("R");
    auto child = engine_.CreateObject("C", root.Get());
    auto grandChild = engine_.CreateObject("G", child.Get());
    for (auto* o : {root.Get(), child.Get(), grandChild.Get()})
        o->AddComponent<Recorder>(journal_);
    runner_.Step();
    journal_.clear();
    engine_.DestroyImmediate(root);
    // Two passes over the subtree: each object is disabled before the first one is destroyed, and
    // both passes go from parent to child.
    EXPECT_EQ(journal_, (Journal{"R.OnDisable", "C.OnDisable", "G.OnDisable", "R.OnDestroy", "C.OnDestroy",
                                 "G.OnDestroy"}));
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandChild);
}

TEST_F(EngineTest, ManyEndOfFrameDestructionsLeaveAConsistentHierarchy) {
    auto root = engine_.CreateObject("Root");
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 6; ++i)
        children.push_back(engine_.CreateObject(Named("c", i), root.Get()));
    auto grandChild = engine_.CreateObject("g", children[1].Get());
    auto outsider = engine_.CreateObject("outsider");
    // c3 takes the outsider with it from its OnDestroy, in the middle of the batch.
    children[3]->AddComponent<Scripted>(journal_, "OnDestroy",
                                        [&](Scripted&) { engine_.DestroyImmediate(outsider); });
    for (int i : {0, 1, 3, 5})
        engine_.Destroy(children[i]);
    // Doomed twice, by this call and through its parent c1, yet it must be destroyed without
    // trouble.
    engine_.Destroy(grandChild);  // also under a parent that goes
    runner_.Step();

    EXPECT_FALSE(outsider);
    EXPECT_FALSE(grandChild);
    // Of c0 to c5, the children 0, 1, 3 and 5 go. c2 and c4 close up to places 0 and 1, and the
    // sibling index must agree with the list.
    ASSERT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(root->ChildAt(0).Name(), "c2");
    EXPECT_EQ(root->ChildAt(1).Name(), "c4");
    EXPECT_EQ(children[4]->GetTransform().GetSiblingIndex(), 1);
    runner_.Step();
}

TEST_F(EngineTest, DelayedDestroyFollowsScaledTime) {
    auto object = engine_.CreateObject("D");
    engine_.Destroy(object, 1.0f);
    // Set after the destruction was ordered, and it still counts: the delay runs on scaled time as
    // the frames pass.
    engine_.Time().SetTimeScale(0.5f);
    runner_.RunFor(1.9);
    EXPECT_TRUE(object) << "only 0.95 s of game time have passed";
    // Brings the total to 2.1 s of real time, or 1.05 s of game time, just past the delay of 1 s.
    runner_.RunFor(0.2);
    EXPECT_FALSE(object);
}

TEST_F(EngineTest, RemovingAComponentKeepsTheObject) {
    auto object = engine_.CreateObject("O");
    auto& recorder = object->AddComponent<Recorder>(journal_);
    Ref<Recorder> handle(recorder);
    runner_.Step();
    journal_.clear();
    // Given a component's handle, Destroy removes that component alone. It also waits for the end
    // of the frame, so Update and LateUpdate still run.
    engine_.Destroy(handle);
    runner_.Step();
    EXPECT_EQ(journal_, (Journal{"O.Update", "O.LateUpdate", "O.OnDisable", "O.OnDestroy"}));
    EXPECT_FALSE(handle);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> errors;
    engine_.Log().MessageReceived.Subscribe([&](std::string_view m, std::string_view, LogType t) {
        // Other log types are ignored, so the count below covers exceptions alone.
        if (t == LogType::Exception)
            errors.emplace_back(m);
    });
    engine_.CreateObject("T")->AddComponent<Thrower>();
    // Created after the thrower, so its update shows that the pass went on past the exception.
    engine_.CreateObject("R")->AddComponent<Recorder>(journal_);
    runner_.Step();
    ASSERT_EQ(errors.size(), 1u);
    // The logged text must name the hook and the object as well as the exception's own message, or
    // the faulty component could not be found.
    EXPECT_NE(errors[0].find("Update of T"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(std::find(journal_.begin(), journal_.end(), "R.Update"), journal_.end());
}

TEST_F(EngineTest, AStepFromInsideAFrameIsRefused) {
    std::vector<std::string> errors;
    engine_.Log().MessageReceived.Subscribe([&](std::string_view m, std::string_view, LogType t) {
        if (t == LogType::Error)
            errors.emplace_back(m);
    });
    engine_.CreateObject("S")->AddComponent<Scripted>(journal_, "Update", [&](Scripted&) { engine_.Step(); });
    runner_.Step();
    // The inner call neither counts a frame nor recurses. It leaves one error in the log and the
    // outer frame finishes.
    EXPECT_EQ(engine_.Time().FrameCount(), 1);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EngineTest, FocusAndPauseReachActiveEnabledComponentsOnly) {
    engine_.CreateObject("On")->AddComponent<Recorder>(journal_);
    // AddComponent returns the component, which is disabled after it has already noted OnEnable.
    // Clearing the journal below removes these setup entries.
    engine_.CreateObject("Off")->AddComponent<Recorder>(journal_).SetEnabled(false);
    auto hidden = engine_.CreateObject("Hidden");
    hidden->AddComponent<Recorder>(journal_);
    hidden->SetActive(false);
    journal_.clear();
    engine_.SetApplicationFocus(false);
    engine_.SetApplicationPause(true);
    engine_.SetApplicationPause(false);
    EXPECT_EQ(journal_, (Journal{"On.FocusLost", "On.Pause", "On.Resume"}));
    // Resuming from a pause does not give the focus back.
    EXPECT_FALSE(engine_.HasFocus());
}

TEST_F(EngineTest, TemplatesAreBuiltBeforeTheirComponentsWake) {
    struct Configured : Component {
        int value = 0;
        // The start value -1 tells a component that never woke from one that woke with the value
        // 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    engine_.Templates().Register("Assets/Prefabs/Units/Giant/Giant.prefab", [](GameObject& root) {
        // The value is set after AddComponent has returned. On an ordinary active object Awake
        // would already have run by then and seen 0, so the build has to hold it back.
        root.AddComponent<Configured>().value = 7;
        auto& engine = root.GetEngine();
        auto child = engine.CreateObject("Bar", &root);
        child->AddComponent<Configured>().value = 3;
    });
    auto parent = engine_.CreateObject("Board");
    auto giant =
        engine_.Instantiate("Assets/Prefabs/Units/Giant/Giant.prefab", Vec3{2, 3, 0}, 90.0f, parent.Get());
    ASSERT_TRUE(giant);
    // The name is the last part of the path without its extension.
    EXPECT_EQ(giant->Name(), "Giant");
    EXPECT_EQ(giant->Parent(), parent.Get());
    EXPECT_EQ(giant->GetComponent<Configured>()->seenInAwake, 7);
    // The search begins at the root itself, so it finds 7 and not the child's 3.
    EXPECT_EQ(giant->GetComponentInChildren<Configured>()->seenInAwake, 7);
    // The child was made through CreateObject during the build, and its Awake was held back as
    // well.
    EXPECT_EQ(giant->GetTransform().Find("Bar")->GetGameObject().GetComponent<Configured>()->seenInAwake, 3);
    EXPECT_FLOAT_EQ(giant->GetTransform().Position().x, 2.0f);
    EXPECT_FLOAT_EQ(giant->GetTransform().Rotation(), 90.0f);
    EXPECT_FALSE(engine_.Instantiate("Assets/Prefabs/Missing.prefab"));
}

TEST_F(EngineTest, AFailingTemplateLeavesNothingBehind) {
    engine_.Templates().Register("Broken", [&](GameObject& root) {
        root.AddComponent<Recorder>(journal_);
        throw std::runtime_error("half built");
    });
    EXPECT_FALSE(engine_.Instantiate("Broken"));
    EXPECT_TRUE(journal_.empty()) << "nothing of a failed build may wake";
    // The true argument counts inactive objects too, so a half-built object merely left inactive
    // would be found here.
    EXPECT_EQ(engine_.FindObjectsOfType<Recorder>(true).size(), 0u);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
