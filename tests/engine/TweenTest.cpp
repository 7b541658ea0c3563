/*
 * Runs tweens on the engine's frame clock and checks the values they write, their callbacks and
 * how long they live. A tween is created through the manager, configured by chained calls and then
 * advanced by stepping the runner; the manager can later find it again by target or by id. Tweens
 * that are not told otherwise leave the manager once they complete. The last fixture covers a
 * component that holds tween recipes for one object and plays them on request.
 */
#include "PresentationTestSupport.h"

namespace Korvane::Engine {
namespace {

using Testing::PresentationTest;

class TweenTest : public PresentationTest {
protected:
    // The object has both a transform to move or scale and a sprite renderer to fade, so one
    // helper serves the different kinds of tween.
    Ref<GameObject> Thing(const std::string& name = "Thing") {
        auto o = engine.CreateObject(name);
        o->AddComponent<SpriteRenderer>(Square(10, Color::White()));
        return o;
    }
    TweenManager& tweens = presentation.Tweens();
};

TEST_F(TweenTest, DelayEaseAndCallbacks) {
    auto o = Thing();
    int starts = 0, completes = 0, updates = 0;
    tweens.LocalMove(o->GetTransform(), {2, 0, 0}, 1.0f)
        ->SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++starts; })
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    // Stops just short of the 0.5 s delay, which shows that OnStart waits for the motion and does
    // not fire on creation.
    runner.RunFor(0.45);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 0) << "still in its delay";
    EXPECT_EQ(starts, 0);
    runner.RunFor(0.55);  // 1.0 s in: half the move
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 1.0f, 0.05f);
    EXPECT_EQ(starts, 1);
    runner.RunFor(1.0);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_GT(updates, 20);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "auto-killed after completing";
}

TEST_F(TweenTest, YoyoLoopsAndTimeScale) {
    auto o = Thing();
    auto fade = tweens.Fade(*o->GetComponent<SpriteRenderer>(), 0, 1.0f);
    // Yoyo reverses each pass: alpha goes 1 to 0, 0 to 1, then 1 to 0 again. An even number of
    // loops would end back at 1.
    fade->SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    auto unscaled = tweens.Scale(o->GetTransform(), {3, 3, 1}, 1.0f);
    unscaled->SetEase(Ease::Linear).SetUnscaled();
    runner.RunFor(1.5);  // second pass, going back: alpha 0.5 rising
    EXPECT_NEAR(o->GetComponent<SpriteRenderer>()->Alpha(), 0.5f, 0.03f);
    engine.Time().SetTimeScale(0);
    float alpha = o->GetComponent<SpriteRenderer>()->Alpha();
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(o->GetComponent<SpriteRenderer>()->Alpha(), alpha) << "scaled tweens stop with time";
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 3) << "the unscaled one ran on";
    engine.Time().SetTimeScale(1);
    // The fade had played 1.5 s of its 3 s and stood still while time was frozen, so 1.6 s is
    // enough to finish it.
    runner.RunFor(1.6);
    EXPECT_NEAR(o->GetComponent<SpriteRenderer>()->Alpha(), 0, 1e-5f)
        << "odd pass count ends at the end value";
    EXPECT_FALSE(fade->IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTargetAndDeadTargets) {
    auto a = Thing("A"), b = Thing("B");
    int aDone = 0;
    tweens.LocalMove(a->GetTransform(), {1, 0, 0}, 1)->OnComplete([&] { ++aDone; });
    auto bt = tweens.LocalMove(b->GetTransform(), {1, 0, 0}, 1);
    runner.Step();
    EXPECT_TRUE(tweens.IsTweening(&a->GetTransform()));
    // Complete jumps to the end value and runs OnComplete without waiting for a frame, and returns
    // how many tweens it reached. The target is the transform's address, so b's tween is left
    // alone.
    EXPECT_EQ(tweens.Complete(&a->GetTransform()), 1);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 1);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(tweens.Kill(&b->GetTransform()), 1);
    float x = b->GetTransform().LocalPosition().x;
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, x) << "a killed tween leaves the value where it was";

    auto c = Thing("C");
    auto ct = tweens.LocalMove(c->GetTransform(), {1, 0, 0}, 1);
    runner.Step();
    // The tween is still in flight when its target goes. The next step has to notice that and
    // retire the tween; ct is kept so its state can be read afterwards.
    engine.DestroyImmediate(c);
    runner.Step();  // must not touch the destroyed transform
    EXPECT_FALSE(ct->IsActive());
}

TEST_F(TweenTest, SequencesChainJoinAndCallBack) {
    auto o = Thing();
    Transform& t = o->GetTransform();
    std::vector<std::string> calls;
    // Append places a tween after everything added so far, Join runs one beside the tween last
    // appended, and a callback takes up no time. Two 1 s moves in a row, with the scale beside the
    // first, therefore last 2 s and not 3.
    auto seq = tweens.NewSequence();
    seq->Append(tweens.LocalMove(t, {1, 0, 0}, 1));
    seq->Join(tweens.Scale(t, {2, 2, 1}, 1));
    seq->AppendCallback([&] { calls.push_back("middle"); });
    seq->Append(tweens.LocalMove(t, {1, 1, 0}, 1));
    seq->OnComplete([&] { calls.push_back("done"); });
    for (auto* tw : {seq.get()})
        EXPECT_FLOAT_EQ(tw->Duration(), 2);
    runner.RunFor(0.5);
    EXPECT_GT(t.LocalPosition().x, 0.3f);
    EXPECT_GT(t.LocalScale().x, 1.3f) << "joined tweens run together";
    // The second move has not begun, so y must not have changed yet.
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 0);
    runner.RunFor(1.0);  // 1.5 s: the second move is half way, starting from where the first ended
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1);
    EXPECT_GT(t.LocalPosition().y, 0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    runner.RunFor(1.0);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "done"}));
}

TEST_F(TweenTest, EditorStyleSetsById) {
    auto a = Thing("A"), b = Thing("B");
    // Without SetAutoKill(false) these tweens would be gone after their first run, and the id
    // calls below would find nothing to replay. Each id call returns the number of tweens it
    // matched.
    for (auto* o : {a.Get(), b.Get()})
        tweens.Scale(o->GetTransform(), {1.3f, 1.3f, 1}, 0.3f)
            ->SetId("Select")
            .SetAutoKill(false)
            .SetEase(Ease::Linear);
    runner.RunFor(0.4);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.3f);
    EXPECT_EQ(tweens.PlayBackwardsById("Select"), 2);
    runner.RunFor(0.4);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 1.0f) << "played back to the start";
    EXPECT_EQ(tweens.RestartById("Select"), 2);
    // Half of the 0.3 s run from 1 to 1.3 gives 1.15.
    runner.RunFor(0.15);
    EXPECT_NEAR(a->GetTransform().LocalScale().x, 1.15f, 0.03f);
    // The start value is written by the call itself, with no frame in between, and the tween then
    // stays put until PlayById.
    EXPECT_EQ(tweens.RewindById("Select"), 2);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.0f) << "rewound to the start and paused";
    runner.RunFor(0.2);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(tweens.PlayById("Select"), 2);
    runner.RunFor(0.4);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1.3f);
    EXPECT_EQ(tweens.PlayById("Other"), 0);
}

TEST_F(TweenTest, PropertyTweensOfMaterialsImagesCameraAndAudio) {
    auto material = Material::Make(MaterialKind::Dissolve);
    tweens.MaterialFloat(material, "_Destroyer_Value_1", 1, 2)->SetEase(Ease::Linear).SetDelay(2.5f);
    auto& image = UiRect("Fill", Canvas0(), {0, 0}, {10, 10}).AddComponent<UiImage>();
    image.SetFillAmount(0);
    tweens.FillAmount(image, 1, 1)->SetEase(Ease::Linear);
    tweens.OrthoSize(*camera, 2, 1)->SetEase(Ease::Linear);
    auto& source = engine.CreateObject("Music")->AddComponent<AudioSource>();
    source.SetVolume(1);
    tweens.Volume(source, 0.05f, 1)->SetEase(Ease::Linear);
    // Halfway through their second, the camera is midway from 0.5 to 2, which is 1.25, and the
    // volume midway from 1 to 0.05, which is 0.525.
    runner.RunFor(0.5);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 0.03f);
    EXPECT_NEAR(camera->OrthographicSize(), 1.25f, 0.03f);
    EXPECT_NEAR(source.Volume(), 0.525f, 0.03f);
    runner.RunFor(3.0);  // 3.5 s: the dissolve is half way through its two seconds
    EXPECT_NEAR(material->GetFloat("_Destroyer_Value_1"), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.05f);
}

}  // namespace
}  // namespace Korvane::Engine

namespace Korvane::Engine {
namespace {

class TweenSetTest : public Testing::PresentationTest {};

TEST_F(TweenSetTest, AnObjectsTweensPlayBackwardRestartAndRewind) {
    auto card = engine.CreateObject("Card");
    auto& set = card->AddComponent<TweenSet>();
    // Each entry pairs an id with a function that builds the tween from the manager and the owning
    // object. The id given here is the one RestartById finds further down.
    set.Add({"Select", [](TweenManager& m, GameObject& o) {
                 auto t = m.Scale(o.GetTransform(), {1.3f, 1.3f, 1}, 0.3f);
                 t->SetEase(Ease::Linear);
                 return t;
             }});
    set.Add({"", [](TweenManager& m, GameObject& o) {
                 return m.LocalMove(o.GetTransform(), {0, 1, 0}, 0.3f);
             }});
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1) << "authored tweens wait to be played";
    set.Play();
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1.3f);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalPosition().y, 1);
    set.PlayBackwards();
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1);
    // This goes through the manager and not the set, so the move entry stays at its start while
    // the scale runs again.
    EXPECT_EQ(presentation.Tweens().RestartById("Select"), 1) << "reached by id across the application";
    runner.RunFor(0.15);
    EXPECT_NEAR(card->GetTransform().LocalScale().x, 1.15f, 0.03f);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalPosition().y, 0) << "only the tween with the id";
    set.Rewind();
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1);
    // Destroying the object must also release its tweens, even the ones kept for replay; one step
    // later the manager holds none.
    engine.DestroyImmediate(card);
    runner.Step();
    EXPECT_EQ(presentation.Tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace Korvane::Engine
