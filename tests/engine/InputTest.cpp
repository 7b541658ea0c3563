/*
 * Feeds pointer and key events into an Input by hand and checks what a frame sees of them.
 * NewFrame opens each frame: it ages the touch phases, drops ended touches and clears the events
 * of the frame before.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace Korvane::Engine {
namespace {

TEST(InputTest, TouchPhasesAgeFrameByFrame) {
    Input input;
    input.NewFrame();
    input.PointerDown(0, {10, 10});
    input.PointerDown(3, {50, 50});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.NewFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.PointerMove(0, {14, 13});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the last position: 14 - 10 and 13 - 10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{4, 3}));
    input.PointerUp(3, {50, 50});
    // GetTouch takes a place in the list, not a pointer id: pointer 3 went down second and sits at
    // index 1.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(input.TouchCount(), 2) << "an ended touch is seen for its last frame";
    input.NewFrame();
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.PointerEvents().size(), 0u);
}

TEST(InputTest, PressAndReleaseInOneFrameStillReachPointerEvents) {
    Input input;
    input.NewFrame();
    input.PointerDown(0, {5, 5});
    input.PointerUp(0, {5, 5});
    // Events are kept as a list, so a tap shorter than a frame is not lost.
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[0].kind, PointerEventKind::Down);
    EXPECT_EQ(input.PointerEvents()[1].kind, PointerEventKind::Up);
}

TEST(InputTest, EscapeIsTheBackKey) {
    Input input;
    input.NewFrame();
    input.KeyDown(Key::Escape);
    EXPECT_TRUE(input.BackPressed());
    EXPECT_TRUE(input.GetKey(Key::Escape));
    input.NewFrame();
    input.KeyDown(Key::Escape);  // a held key does not press again
    EXPECT_FALSE(input.BackPressed());
    input.KeyUp(Key::Escape);
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
}

}  // namespace
}  // namespace Korvane::Engine
