#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/ui/widgets/ObjectPool.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::CxClient::UI {

// The component on each item template of a recycling list: the entry it shows and the events its
// screen binds to.
class PoolScrollRectItem : public Engine::Component {
public:
    int Position = 0;
    int DataPosition = 0;
    Engine::Event<> onSetData;
    Engine::Event<Engine::Vec2> onScroll;
    Engine::Event<> onRelease;

    void SetData(int position, int dataPosition) {
        Position = position;
        DataPosition = dataPosition;
        onSetData.Invoke();
    }
    void Release() { onRelease.Invoke(); }
    void OnScroll(Engine::Vec2 value) { onScroll.Invoke(value); }
};

// One registered entry of the list.
struct PoolScrollItemData {
    int Position = 0;
    int DataPosition = 0;
    std::type_index Type = typeid(void);
    Engine::ObjectId RefObjInstanceID;  // the item object showing it; invalid when not shown
    bool Showing() const { return RefObjInstanceID.IsValid(); }
};

// A scroll view over many entries of which only those within loadOffset list positions of the
// view's centre have item objects; the objects come from one pool per item type and go back when
// their entry leaves the window. Entries are kept in descending order of position.
class PoolScrollRect : public Engine::Component {
public:
    float loadOffset = 5;
    float scrollOffset = 0;
    float scale = 1;
    Engine::Event<PoolScrollRectItem&> onCreateItem;
    std::vector<Engine::Ref<PoolScrollRectItem>> ActiveItems;

    float Scale() const { return scale; }

    // Registers an entry of item type T; the template (an address) makes the objects of T's pool.
    template <class T>
    void AddData(int position, int data, const std::string& targetObject) {
        AddData(typeid(T), position, data, targetObject);
    }
    template <class T>
    void AddData(int data, const std::string& targetObject) {
        AddData(typeid(T), LastDataPosition() + 1, data, targetObject);
    }
    void AddData(std::type_index type, int position, int data, const std::string& targetObject);

    int LastDataPosition() const { return _data.empty() ? 0 : _data.front().Position; }
    // Places the content so that the list position is in the middle of the view.
    void JumpTo(float position);
    void JumpTo(float position, float time);
    float ScaledContentPosition() const;

    const std::vector<PoolScrollItemData>& Data() const { return _data; }
    // The list direction: from the content's pivot towards its centre.
    Engine::Vec2 Direction() const;

    // Shows the entries inside the window, gives back those outside, passes the value on.
    void Scrolling(Engine::Vec2 value);

protected:
    void OnDestroy() override;

private:
    using Pool = ObjectPool<Engine::Ref<PoolScrollRectItem>>;
    void Initialize();
    void ResizeContent();
    Engine::RectTransform* Content() const;
    Engine::Vec2 ViewSize() const;
    Engine::Vec2 JumpTarget(float position) const;
    Engine::Ref<PoolScrollRectItem> CreateItem(const std::string& address);

    bool _initialized = false;
    Engine::Ref<Engine::ScrollRect> _scroll;
    std::vector<PoolScrollItemData> _data;
    std::map<std::type_index, std::unique_ptr<Pool>> _pools;
    Engine::SubscriptionId scrolling_ = 0;
};

}  // namespace Korvane::CxClient::UI
