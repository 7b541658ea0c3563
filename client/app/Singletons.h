#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Bases for the classes that exist once. Scene components hold their instance as a handle, so a
// destroyed instance reads as absent everywhere (also after its engine is gone); data assets clear
// their registration when they are destroyed with their store.
namespace Korvane::Utility::Singleton {

namespace Detail {
// "Korvane::CxClient::LogStoring" for a type; ShortName gives "LogStoring".
std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);
// The engine the static accessors create their objects in: the current one. Throws when none lives.
Engine::GameEngine& CurrentEngine();
}  // namespace Detail

// Where the templates of the resource-created singletons are registered: this prefix and the type's
// short name, e.g. "Resources/Singletons/DailyTaskListener".
inline constexpr std::string_view kResourceTemplatePrefix = "Resources/Singletons/";

// Placed in a scene: the first instance registers itself; a later one destroys its own scene object
// (at the end of the frame). Subclasses put their own creation and destruction steps in
// OnSingletonAwake and OnSingletonDestroy.
template <class T>
class SingletonExistingComponent : public Engine::Component {
public:
    static T* _() { return _instance.Get(); }

protected:
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}
    virtual void MarkPersistent() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        if (!_instance)
            _instance = Engine::Ref<T>(self);
        else if (_instance.Get() != self)
            GetEngine().Destroy(&GetGameObject());
        MarkPersistent();
        OnSingletonAwake();
    }
    void OnDestroy() final {
        OnSingletonDestroy();
        if (_instance.Get() == static_cast<T*>(this))
            _instance.Reset();
    }

    inline static Engine::Ref<T> _instance;
};

// As above, and kept across scene loads (a second instance too, until it goes).
template <class T>
class SingletonPersistantExistingComponent : public SingletonExistingComponent<T> {
protected:
    void MarkPersistent() final { this->GetEngine().DontDestroyOnLoad(this->GetGameObject()); }
};

// Built from the type's template among the built-in resources when first asked for. Kept across
// scene loads when Persistent.
template <class T, bool Persistent>
class SingletonFromResourcesBase : public Engine::Component {
public:
    static T* _() {
        if (_instance)
            return _instance.Get();
        Engine::GameEngine& engine = Detail::CurrentEngine();
        const std::string address = std::string(kResourceTemplatePrefix) + Detail::ShortTypeName(typeid(T));
        Engine::Ref<Engine::GameObject> object = engine.Instantiate(address);
        if (!object)
            return nullptr;  // logged by the engine
        T* found = object->GetComponentInChildren<T>(true);
        if (!found) {
            engine.Log().Error("The template " + address + " holds no " + Detail::FullTypeName(typeid(T)));
            engine.Destroy(object);
            return nullptr;
        }
        if constexpr (Persistent)
            engine.DontDestroyOnLoad(*object);
        _instance = Engine::Ref<T>(found);
        return found;
    }

protected:
    virtual void OnSingletonDestroy() {}
    void OnDestroy() final {
        OnSingletonDestroy();
        if (_instance.Get() == static_cast<T*>(this))
            _instance.Reset();
    }

    inline static Engine::Ref<T> _instance;
};

template <class T>
using SingletonFromResources = SingletonFromResourcesBase<T, false>;
template <class T>
using SingletonPersistantFromResources = SingletonFromResourcesBase<T, true>;

// Made from nothing when first asked for: a new scene object named after the type, with a T on it.
template <class T>
class SingletonNewComponent : public Engine::Component {
public:
    static T* _() {
        if (!_instance) {
            Engine::GameEngine& engine = Detail::CurrentEngine();
            Engine::Ref<Engine::GameObject> object = engine.CreateObject(Detail::ShortTypeName(typeid(T)));
            _instance = Engine::Ref<T>(&object->AddComponent<T>());
        }
        return _instance.Get();
    }

protected:
    inline static Engine::Ref<T> _instance;
};

// As above, kept across scene loads: it marks its object when it is awoken. Subclasses put their
// own creation steps in OnSingletonAwake.
template <class T>
class SingletonPersistantNewComponent : public SingletonNewComponent<T> {
protected:
    virtual void OnSingletonAwake() {}
    void Awake() final {
        this->GetEngine().DontDestroyOnLoad(this->GetGameObject());
        OnSingletonAwake();
    }
};

// A plain object made with its parameterless constructor when first asked for; lives to the end of
// the process.
template <class T>
class SingletonSimple {
public:
    static T* _() {
        if (!_instance)
            _instance = std::make_unique<T>();
        return _instance.get();
    }

protected:
    inline static std::unique_ptr<T> _instance;
};

}  // namespace Korvane::Utility::Singleton

// A data asset that registers itself when it is loaded; a second asset of the type is reported.
// The assets live as long as their store, and the registration ends with the registered asset.
template <class T>
class SingletonDataAsset : public Korvane::Engine::DataAsset {
public:
    static T* _() { return __; }
    // Copies the source's fields into the registered asset (which stays the same object), through
    // their JSON form; for types that write their fields.
    static void _(const T& source) requires requires(const T& t, nlohmann::json& j) { t.Write(j); }
    {
        if (__)
            Overwrite(source, *__);
    }
    static void Overwrite(const T& source, T& target) requires requires(const T& t, nlohmann::json& j) {
        t.Write(j);
    }
    {
        nlohmann::json fields;
        source.Write(fields);
        target.Read(fields);
    }

    ~SingletonDataAsset() override {
        if (registered_ == this) {  // compared as the base: the T part is already gone here
            __ = nullptr;
            registered_ = nullptr;
        }
    }

protected:
    void OnLoaded() override {
        T* self = static_cast<T*>(this);
        if (!__) {
            __ = self;
            registered_ = this;
        } else if (__ != self) {
            if (auto* engine = Korvane::Engine::GameEngine::Current())
                engine->Log().Error("Two version of " + Name() + " exists in this project");
        }
    }

    inline static T* __ = nullptr;

private:
    inline static const SingletonDataAsset* registered_ = nullptr;
};

namespace Korvane::CxClient {

// A data asset found among the loaded assets of its type when first asked for. With none or more
// than one, the accessor logs an error and returns null, and searches again next time.
template <class T>
class SOSingleton : public Engine::DataAsset {
public:
    static T* Instance() {
        if (_instance)
            return _instance;
        Engine::GameEngine& engine = Utility::Singleton::Detail::CurrentEngine();
        std::vector<T*> results = engine.DataAssets().FindAll<T>();
        if (results.size() == 1) {
            _instance = results.front();
            registered_ = _instance;
            return _instance;
        }
        const std::string name = Utility::Singleton::Detail::FullTypeName(typeid(T));
        if (results.empty())
            engine.Log().Error("SOSingleton: results length is 0 of " + name);
        else
            engine.Log().Error("SOSingleton: results length is greater than 1 of " + name);
        return nullptr;
    }

    ~SOSingleton() override {
        if (registered_ == this) {  // compared as the base: the T part is already gone here
            _instance = nullptr;
            registered_ = nullptr;
        }
    }

protected:
    inline static T* _instance = nullptr;

private:
    inline static const SOSingleton* registered_ = nullptr;
};

}  // namespace Korvane::CxClient
