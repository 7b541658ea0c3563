#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "client/app/IGameService.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {

class GameController;

// The readable name of a type, with "." between its namespaces ("Korvane.CxClient.NetCtrl").
std::string ServiceTypeName(const std::type_info& type);
std::string ServiceTypeName(std::type_index type);

// One service as the root object holds it: under its key type, with the component it lives on
// (when it is one) or the object the root owns.
struct RegisteredService {
    std::type_index key = typeid(void);
    std::string keyName;
    void* keyed = nullptr;  // the service as its key type
    IGameService* service = nullptr;
    Engine::Ref<Engine::Component> component;
    std::shared_ptr<void> owned;
};

// The composition root's list of the application services, in registration (and run) order, with
// where each comes from: the loaded scenes, the components below the root object, or made new.
class GameServiceList {
public:
    // Found among the objects of the loaded scenes.
    template <class Key, class Impl = Key>
    GameServiceList& FromScene() {
        return Add<Key>([](GameController&, Engine::GameObject& root) {
            Impl* found = root.GetEngine().FindObjectOfType<Impl>(true);
            if (!found)
                throw std::runtime_error("No " + ServiceTypeName(typeid(Impl)) + " in the loaded scenes");
            return FromComponent<Key>(*found);
        });
    }
    // A component on the root object or below it.
    template <class Key, class Impl = Key>
    GameServiceList& FromChild() {
        return Add<Key>([](GameController&, Engine::GameObject& root) {
            Impl* found = root.GetComponentInChildren<Impl>(true);
            if (!found)
                throw std::runtime_error("No " + ServiceTypeName(typeid(Impl)) + " below the root object");
            return FromComponent<Key>(*found);
        });
    }
    // Made by the root object, which owns it.
    template <class Key, class Impl = Key>
    GameServiceList& Created(std::type_identity_t<std::function<std::unique_ptr<Impl>()>> make) {
        return Add<Key>([make = std::move(make)](GameController&, Engine::GameObject&) {
            std::shared_ptr<Impl> made = make();
            RegisteredService s;
            s.keyed = static_cast<Key*>(made.get());
            s.service = made.get();
            s.owned = made;
            return s;
        });
    }

    std::size_t Size() const { return entries_.size(); }

private:
    friend class GameController;
    using Resolver = std::function<RegisteredService(GameController&, Engine::GameObject& root)>;
    struct Entry {
        std::type_index key;
        std::string keyName;
        Resolver resolve;
    };

    template <class Key>
    GameServiceList& Add(Resolver resolve) {
        entries_.push_back({typeid(Key), ServiceTypeName(typeid(Key)), std::move(resolve)});
        return *this;
    }
    template <class Key, class Impl>
    static RegisteredService FromComponent(Impl& found) {
        RegisteredService s;
        s.keyed = static_cast<Key*>(&found);
        s.service = &found;
        s.component = Engine::Ref<Engine::Component>(&found);
        return s;
    }

    std::vector<Entry> entries_;
};

}  // namespace Korvane::CxClient
