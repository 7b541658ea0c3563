/*
 * Maps list positions to offsets along one axis and keeps item objects only near the view's
 * centre. AddData sorts entries in, creates a pool for a new item type and resizes the content;
 * the scroll view's value event then drives Scrolling, which takes objects from the pools and
 * returns them. The pool callbacks maintain ActiveItems, while each entry remembers its object by
 * id, and the two must stay in step. The content's pivot sets the axis, and scale is the distance
 * between neighbouring positions.
 */
#include "client/ui/widgets/PoolScrollRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/tween/Tween.h"

namespace Korvane::CxClient::UI {

namespace {
// A vector of almost no length gives zero instead of a division by zero, so a content with a
// centred pivot has no list direction and its items all land on one spot.
Engine::Vec2 Normalised(Engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length <= 0.00001f ? Engine::Vec2{} : Engine::Vec2{v.x / length, v.y / length};
}
}  // namespace

Engine::RectTransform* PoolScrollRect::Content() const {
    Engine::ScrollRect* scroll = _scroll.Get();
    return scroll ? scroll->Content() : nullptr;
}

Engine::Vec2 PoolScrollRect::ViewSize() const {
    auto* own = GetGameObject().GetComponent<Engine::RectTransform>();
    return own ? own->Size() : Engine::Vec2{};
}

Engine::Vec2 PoolScrollRect::Direction() const {
    Engine::RectTransform* content = Content();
    if (!content)
        return {};
    return Normalised(Engine::Vec2{0.5f, 0.5f} - content->Pivot());
}

// Runs its setup once, on the first AddData or JumpTo. If the content is missing it throws before
// the flag is set, so a later call tries again.
void PoolScrollRect::Initialize() {
    if (_initialized)
        return;
    _scroll = GetGameObject().GetComponent<Engine::ScrollRect>();
    Engine::RectTransform* content = Content();
    if (!content)
        throw std::logic_error("A recycling list needs a scroll view with a content on its object: " +
                               Name());
    // The handler holds a Ref and checks it, so a scroll event after the list is gone does
    // nothing.
    Engine::Ref<PoolScrollRect> self(this);
    scrolling_ = _scroll->OnValueChanged.Subscribe([self](Engine::Vec2 value) {
        if (PoolScrollRect* list = self.Get())
            list->Scrolling(value);
    });
    // With stretched anchors the size delta is the difference from the parent's size, which
    // ResizeContent relies on.
    content->SetAnchors({0, 0}, {1, 1});
    content->SetAnchoredPosition({0, 0});
    content->SetSizeDelta({0, 0});
    _data.clear();
    _pools.clear();
    ActiveItems.clear();
    _initialized = true;
}

void PoolScrollRect::OnDestroy() {
    if (Engine::ScrollRect* scroll = _scroll.Get())
        scroll->OnValueChanged.Unsubscribe(scrolling_);
}

void PoolScrollRect::AddData(std::type_index type, int position, int data, const std::string& targetObject) {
    Initialize();
    // Inserting before the first smaller position keeps the descending order that LastDataPosition
    // needs to read the maximum from the front. Equal positions keep their order of arrival.
    auto at = std::find_if(_data.begin(), _data.end(),
                           [&](const PoolScrollItemData& e) { return e.Position < position; });
    _data.insert(at, PoolScrollItemData{position, data, type, {}});
    if (!_pools.count(type)) {
        Engine::Ref<PoolScrollRect> self(this);
        // The pool keeps the template address of the first AddData for its type; addresses passed
        // later for that type are not used.
        _pools[type] = std::make_unique<Pool>(
            [self, targetObject] {
                PoolScrollRect* list = self.Get();
                return list ? list->CreateItem(targetObject) : Engine::Ref<PoolScrollRectItem>();
            },
            [self](Engine::Ref<PoolScrollRectItem>& item) {
                if (!item)
                    return;
                item->GetGameObject().SetActive(true);
                if (PoolScrollRect* list = self.Get())
                    list->ActiveItems.push_back(item);
            },
            [self](Engine::Ref<PoolScrollRectItem>& item) {
                if (item)
                    item->GetGameObject().SetActive(false);
                if (PoolScrollRect* list = self.Get())
                    std::erase(list->ActiveItems, item);
            });
    }
    ResizeContent();
}

Engine::Ref<PoolScrollRectItem> PoolScrollRect::CreateItem(const std::string& address) {
    Engine::RectTransform* content = Content();
    Engine::Ref<Engine::GameObject> object =
        GetEngine().Instantiate(address, content ? &content->GetGameObject() : nullptr);
    PoolScrollRectItem* item = object ? object->GetComponent<PoolScrollRectItem>() : nullptr;
    if (!item)
        throw std::runtime_error("The list item template " + address +
                                 " has no PoolScrollRectItem on its root");
    object->SetActive(false);
    // Anchoring the item at the content's pivot makes its offset count from there, which is also
    // where position 0 lies.
    if (auto* rect = object->GetComponent<Engine::RectTransform>(); rect && content)
        rect->SetAnchors(content->Pivot(), content->Pivot());
    onCreateItem.Invoke(*item);
    return Engine::Ref<PoolScrollRectItem>(item);
}

void PoolScrollRect::ResizeContent() {
    Engine::RectTransform* content = Content();
    if (!content)
        return;
    // With the pivot at (0.5, 0), last position 20, scale 100, no scrollOffset and a view 600
    // high, f is 2000 and the height delta 1400, so the content is 2000 high in a parent of the
    // view's size.
    const Engine::Vec2 d = Direction();
    const float f = (static_cast<float>(LastDataPosition()) + scrollOffset) * scale;
    const Engine::Vec2 view = ViewSize();
    content->SetSizeDelta({d.x * f - d.x * view.x, d.y * f - d.y * view.y});
}

// Returns the centre in list positions: a content moved by 500 in a 300 by 400 view has a half
// diagonal of 250, and at scale 100 gives 7.5.
float PoolScrollRect::ScaledContentPosition() const {
    Engine::RectTransform* content = Content();
    if (!content)
        return 0;
    const Engine::Vec3 p = content->GetTransform().LocalPosition();
    const Engine::Vec2 view = ViewSize();
    const float position = std::sqrt(p.x * p.x + p.y * p.y);
    const float halfDiagonal = std::sqrt(view.x * view.x + view.y * view.y) / 2;
    return (position + halfDiagonal) / scale;
}

void PoolScrollRect::Scrolling(Engine::Vec2 value) {
    const float centre = ScaledContentPosition();
    const Engine::Vec2 d = Direction();
    // With centre 7.5 and loadOffset 5, positions 3 to 12 get objects. An entry exactly loadOffset
    // away is skipped by both loops and keeps its state, which avoids flicker at the edge.
    for (PoolScrollItemData& entry : _data) {
        if (entry.Showing() || std::fabs(static_cast<float>(entry.Position) - centre) >= loadOffset)
            continue;
        Engine::Ref<PoolScrollRectItem> item = _pools.at(entry.Type)->Get();
        if (!item)
            continue;
        item->SetData(entry.Position, entry.DataPosition);
        const float along = scale * static_cast<float>(entry.Position);
        if (auto* rect = item->GetGameObject().GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({d.x * along, d.y * along});
        item->GetTransform().SetLocalPosition({d.x * along, d.y * along, 0});
        entry.RefObjInstanceID = item->GetGameObject().Id();
    }
    for (PoolScrollItemData& entry : _data) {
        if (!entry.Showing() || std::fabs(static_cast<float>(entry.Position) - centre) <= loadOffset)
            continue;
        auto it = std::find_if(ActiveItems.begin(), ActiveItems.end(),
                               [&](const Engine::Ref<PoolScrollRectItem>& i) {
                                   return i && i->GetGameObject().Id() == entry.RefObjInstanceID;
                               });
        if (it != ActiveItems.end()) {
            // A copy is needed because the pool's release callback erases the element that the
            // iterator points to. The item's own release event fires first, while its object is
            // still active.
            Engine::Ref<PoolScrollRectItem> item = *it;
            item->Release();
            _pools.at(entry.Type)->Release(item);
        }
        // Cleared even when no object was found, for instance after it was destroyed; otherwise
        // the entry would count as showing and never get a new one.
        entry.RefObjInstanceID = {};
    }
    // Iterates over a copy, since a scroll handler may change ActiveItems.
    const std::vector<Engine::Ref<PoolScrollRectItem>> active = ActiveItems;
    for (const auto& item : active)
        if (item)
            item->OnScroll(value);
}

// The content moves against the list direction. With the pivot at (0.5, 0), scale 100, position 20
// and a view 600 high, y is -2000 + 300 = -1700, which leaves the entry 300 from the view's edge.
Engine::Vec2 PoolScrollRect::JumpTarget(float position) const {
    Engine::RectTransform* content = Content();
    const Engine::Vec2 e = content ? Normalised(content->Pivot() - Engine::Vec2{0.5f, 0.5f}) : Engine::Vec2{};
    const Engine::Vec2 view = ViewSize();
    const float along = scale * position;
    return {e.x * along - e.x * view.x * 0.5f, e.y * along - e.y * view.y * 0.5f};
}

void PoolScrollRect::JumpTo(float position) {
    Initialize();
    Content()->SetAnchoredPosition(JumpTarget(position));
}

void PoolScrollRect::JumpTo(float position, float time) {
    Initialize();
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()))
        p->Tweens().AnchorPos(*Content(), JumpTarget(position), time);
    else
        JumpTo(position);
}

}  // namespace Korvane::CxClient::UI
