#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "client/app/Logging.h"
#include "engine/core/Event.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
struct PlayerProfile;
}

namespace Korvane::Utility::Cache {

// A missing built-in default of a stored entry (a packaging fault).
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class R>
struct IsSharedPtr<std::shared_ptr<R>> : std::true_type {};

// The JSON that a stored entry keeps. A player record is kept without the credentials of its
// linked accounts (tokens and codes of the sign-in providers): stored preferences are plain text.
std::string StoredJson(const CxShared::PlayerProfile& profile);
template <class R>
std::string StoredJson(const R& record) {
    return CxShared::Serialization::Serializer::ToJson(record);
}

// Nullable records are held as shared_ptr: a replaced object stays valid for whoever still holds it.
template <class T>
std::string ToJson(const T& value) {
    if constexpr (IsSharedPtr<T>::value)
        return value ? StoredJson(*value) : std::string("null");
    else
        return StoredJson(value);
}
template <class T>
T FromJson(std::string_view json) {
    if constexpr (IsSharedPtr<T>::value) {
        using R = typename T::element_type;
        auto parsed = CxShared::Serialization::Serializer::FromJson<std::optional<R>>(json);
        return parsed ? std::make_shared<R>(std::move(*parsed)) : T();
    } else {
        return CxShared::Serialization::Serializer::FromJson<T>(json);
    }
}
template <class T>
T MakeNew() {
    if constexpr (IsSharedPtr<T>::value)
        return std::make_shared<typename T::element_type>();
    else
        return T{};
}

// The preferences of the running engine, and its built-in text resources.
void StorePreference(std::string_view key, std::string_view value);
bool HasPreference(std::string_view key);
std::string ReadPreference(std::string_view key);
std::optional<std::string> LoadTextResource(std::string_view path);
}  // namespace Detail

// A cached value with a change event. Records are held as std::shared_ptr (null until filled).
// Writing the value always raises OnChanged, also when the same object is written again; code
// that edits the held object in place calls Updated() itself. Main thread only.
template <class T>
class CacheObject {
public:
    CacheObject() = default;
    CacheObject(const CacheObject&) = delete;
    CacheObject& operator=(const CacheObject&) = delete;
    virtual ~CacheObject() = default;

    const T& Value() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        Updated();
    }
    void Updated() {
        if (OnChanged.HasListeners())
            OnChanged.Invoke();
    }
    bool Filled() const {
        if constexpr (Detail::IsSharedPtr<T>::value)
            return _value != nullptr;
        else
            return true;
    }

    // Listeners run in the order they subscribed.
    Engine::Event<> OnChanged;

protected:
    T _value{};
};

template <class T>
class CacheObjectWithDefaultValue : public CacheObject<T> {
public:
    explicit CacheObjectWithDefaultValue(T defaultValue) { this->SetValue(std::move(defaultValue)); }
};

// A cached value kept in the stored preferences under "[CachedValue]" + name, whose first value
// comes from there or else from the built-in text resource "CacheDefaultValues/" + name. Every
// change rewrites the whole JSON and saves the preferences, before any other listener runs.
template <class T>
class CacheObjectWithStoredValue : public CacheObject<T> {
public:
    explicit CacheObjectWithStoredValue(std::string name) : _name(std::move(name)) {
        Set();
        this->OnChanged.Subscribe([this] { UpdatePrefs(); });
    }

    const std::string& Name() const { return _name; }
    std::string Key() const { return "[CachedValue]" + _name; }
    std::string ResourcesLocation() const { return "CacheDefaultValues/" + _name; }

    // The load: the stored copy, else the built-in default.
    void Set() {
        if (!LoadFromPrefs())
            LoadRawFromResources();
    }

    void UpdatePrefs() { UpdatePrefs(Detail::ToJson(this->_value)); }
    void UpdatePrefs(std::string_view newValue) { Detail::StorePreference(Key(), newValue); }

    bool LoadFromPrefs() {
        if (!Detail::HasPreference(Key()))
            return false;
        const std::string text = Detail::ReadPreference(Key());
        if (text.empty()) {
            Log::Error(_name + " cache object in prefs is null or empty", "CacheObject");
            return false;
        }
        if (!SetValueFromJson(text))
            return false;
        if (this->Filled())
            return true;
        Log::Error(_name + " cache object in prefs is corrupted", "CacheObject");
        return false;
    }

    void LoadRawFromResources() {
        const std::optional<std::string> text = Detail::LoadTextResource(ResourcesLocation());
        if (!text) {
            Log::Error("Asset is not in Resources " + _name, "CacheObject");
            throw FileNotFoundError("There is no file in location \"Resources/" + ResourcesLocation() +
                                    ".asset\"");
        }
        if (!text->empty()) {
            UpdatePrefs(*text);  // the default text itself, as shipped
            SetValueFromJson(*text);
            return;
        }
        this->SetValue(Detail::MakeNew<T>());
        UpdatePrefs();
    }

    // The value only changes when the whole text has parsed.
    bool SetValueFromJson(std::string_view json) {
        T parsed;
        try {
            parsed = Detail::FromJson<T>(json);
        } catch (const std::exception& error) {
            Log::Error(_name + " cache object could not be deserialized, with error \"" + error.what() + "\"",
                       "CacheObject");
            return false;
        }
        this->SetValue(std::move(parsed));
        return true;
    }

private:
    std::string _name;
};

}  // namespace Korvane::Utility::Cache
