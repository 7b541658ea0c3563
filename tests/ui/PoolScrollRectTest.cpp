/*
 * Drives a pooled scroll list without user input: entries are added as plain data, the content is
 * moved, and the list then gives objects to the entries near the window centre and takes them back
 * from those that left. The fixture wires canvas, view, content and list, and counts newly made
 * objects, so that reuse shows as a count that stands still. The pool test at the end checks get,
 * release and the size limit on plain integers, with no scene.
 */
#include "client/ui/widgets/PoolScrollRect.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

struct Reward {};
struct Milestone {};

class PoolScrollRectTest : public UITest {
protected:
    PoolScrollRectTest() {
        // Both addresses get the same builder, so the objects differ just in their name, the last
        // part of the address, by which the pool test tells the two kinds apart.
        for (const char* address : {"List/Reward", "List/Milestone"})
            engine_.Templates().Register(address, [](Engine::GameObject& root) {
                root.AddComponent<Engine::RectTransform>().SetSizeDelta({50, 1});
                root.AddComponent<PoolScrollRectItem>();
            });
        auto canvas = engine_.CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        view_ = engine_.CreateObject("Track", canvas.Get());
        // A view of no size: the window centre is the content's place.
        auto& viewRect = view_->AddComponent<Engine::RectTransform>();
        viewRect.SetSizeDelta({0, 0});
        viewRect.SetComputedSize({0, 0});
        auto content = engine_.CreateObject("Content", view_.Get());
        content_ = &content->AddComponent<Engine::RectTransform>();
        content_->SetPivot({0.5f, 0});  // the list grows upwards
        auto& scroll = view_->AddComponent<Engine::ScrollRect>();
        scroll.SetContent(content_);
        list_ = &view_->AddComponent<PoolScrollRect>();
        // Fires for a newly made object and not for a reused one, so created_ measures how far the
        // pools had to grow.
        list_->onCreateItem.Subscribe([this](PoolScrollRectItem&) { ++created_; });
    }
    // Puts the window centre at a list position and lets the list follow.
    void CentreAt(float position) {
        content_->GetTransform().SetLocalPosition({0, position, 0});
        list_->Scrolling({0, 0});
    }
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (const auto& e : list_->Data())
            if (e.Showing())
                shown.push_back(e.Position);
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i)
            r.push_back(i);
        return r;
    }

    Engine::Ref<Engine::GameObject> view_;
    Engine::RectTransform* content_ = nullptr;
    PoolScrollRect* list_ = nullptr;
    int created_ = 0;
};

TEST_F(PoolScrollRectTest, EntriesAreKeptInDescendingPositionsWithEqualOnesInAddingOrder) {
    EXPECT_EQ(list_->LastDataPosition(), 0);
    // Without an explicit position an entry goes one past the last one: the empty list reports 0,
    // so 10, 11 and 12 land at 1, 2 and 3.
    for (int data : {10, 11, 12})
        list_->AddData<Reward>(data, "List/Reward");
    list_->AddData<Reward>(1, 20, "List/Reward");
    list_->AddData<Reward>(2, 21, "List/Reward");
    list_->AddData<Reward>(2, 22, "List/Reward");
    std::vector<std::pair<int, int>> order;
    for (const auto& e : list_->Data())
        order.emplace_back(e.Position, e.DataPosition);
    EXPECT_EQ(order,
              (std::vector<std::pair<int, int>>{{3, 12}, {2, 11}, {2, 21}, {2, 22}, {1, 10}, {1, 20}}));
    EXPECT_EQ(list_->LastDataPosition(), 3);
    EXPECT_EQ(content_->AnchorMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(content_->AnchorMax(), (Engine::Vec2{1, 1}));
    EXPECT_EQ(content_->SizeDelta(), (Engine::Vec2{0, 3}))
        << "along d = (0, 1): the last position times the scale";
    EXPECT_EQ(list_->Direction(), (Engine::Vec2{0, 1}));
}

TEST_F(PoolScrollRectTest, OnlyEntriesInsideTheWindowHaveObjectsAndTheyAreRecycled) {
    for (int i = 1; i <= 30; ++i)
        list_->AddData<Reward>(i, 100 + i, "List/Reward");
    EXPECT_TRUE(Shown().empty()) << "adding shows nothing";
    CentreAt(10);
    // An entry gains an object when it is less than 5 from the centre. Around 10 this takes 6 to
    // 14, nine entries, while 5 and 15 are exactly 5 away and stay without.
    EXPECT_EQ(Shown(), Range(6, 14));
    EXPECT_EQ(list_->ActiveItems.size(), 9u);
    for (const auto& item : list_->ActiveItems) {
        EXPECT_NEAR(item->GetTransform().LocalPosition().y, static_cast<float>(item->Position), 0.001f);
        EXPECT_EQ(item->DataPosition, 100 + item->Position);
    }
    CentreAt(11);
    EXPECT_EQ(Shown(), Range(6, 15)) << "6 is exactly 5 away and keeps its object; 16 stays hidden";
    CentreAt(25);
    EXPECT_EQ(Shown(), Range(21, 29));
    // Nine objects for 6 to 14, a tenth for 15, then nine more for 21 to 29 while the ten old ones
    // are still in use: 9 + 1 + 9 = 19.
    EXPECT_EQ(created_, 19) << "the new window is shown before the old one is given back";
    CentreAt(12);
    EXPECT_EQ(Shown(), Range(8, 16));
    // 8 to 16 needs nine objects and ten lie in the pool, so none has to be made.
    EXPECT_EQ(created_, 19) << "objects given back to the pool are reused";
    for (const auto& item : list_->ActiveItems)
        EXPECT_TRUE(item->GetGameObject().ActiveSelf());
}

TEST_F(PoolScrollRectTest, EachItemTypeHasItsOwnPool) {
    for (int i = 1; i <= 6; ++i) {
        if (i % 2)
            list_->AddData<Reward>(i, i, "List/Reward");
        else
            list_->AddData<Milestone>(i, i, "List/Milestone");
    }
    int released = 0;
    CentreAt(3);
    for (const auto& item : list_->ActiveItems) {
        // Subscribed while the items are in use, so that the move to 50, far from positions 1 to
        // 6, must release each of the six once.
        item->onRelease.Subscribe([&] { ++released; });
        EXPECT_EQ(item->GetGameObject().Name(), item->Position % 2 ? "Reward" : "Milestone");
    }
    CentreAt(50);
    EXPECT_TRUE(list_->ActiveItems.empty());
    EXPECT_EQ(released, 6);
    CentreAt(4);
    for (const auto& item : list_->ActiveItems)
        EXPECT_EQ(item->GetGameObject().Name(), item->Position % 2 ? "Reward" : "Milestone")
            << "an object of one type never shows an entry of the other";
}

TEST_F(PoolScrollRectTest, AJumpMovesTheContentAndTheListFollowsAtTheNextFrame) {
    for (int i = 1; i <= 40; ++i)
        list_->AddData<Reward>(i, i, "List/Reward");
    runner_.Step();
    list_->JumpTo(20);
    EXPECT_EQ(content_->AnchoredPosition(), (Engine::Vec2{0, -20}))
        << "the content moves against the list direction";
    // The jump has moved the content but the entries are refreshed by the list's own update, so
    // frames must run before 16 to 24 can be expected.
    runner_.Step(2);
    EXPECT_NEAR(list_->ScaledContentPosition(), 20, 0.001f);
    EXPECT_EQ(Shown(), Range(16, 24));
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing

namespace Korvane::CxClient::UI::Testing {
namespace {

TEST(ObjectPoolTest, ReusesReleasedObjectsRefusesADoubleReleaseAndKeepsAtMostTheMaximum) {
    int made = 0;
    std::vector<std::string> journal;
    ObjectPool<int> pool([&] { return ++made; },
                         [&](int& i) { journal.push_back("get " + std::to_string(i)); },
                         [&](int& i) { journal.push_back("release " + std::to_string(i)); }, true, 10, 1);
    const int a = pool.Get(), b = pool.Get();
    pool.Release(a);
    EXPECT_THROW(pool.Release(a), std::logic_error);
    pool.Release(b);  // beyond the maximum of one: not kept
    EXPECT_EQ(pool.CountInactive(), 1u);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(made, 2);
    // The release callback runs for object 2 as well, although the pool is full and drops it. The
    // refused second release of 1 throws before the callback, so "release 1" stands here once.
    EXPECT_EQ(journal, (std::vector<std::string>{"get 1", "get 2", "release 1", "release 2", "get 1"}));
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
