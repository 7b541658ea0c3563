#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::Engine {

// A small authored value that screens share and, with `save`, keep across runs: stored as the
// JSON of the value in the preferences under the asset's name. File: {"save": bool,
// "defaultValue": value}.
template <class T>
class SOPrimitiveType : public DataAsset {
public:
    bool save = false;
    T defaultValue{};
    T currentValue{};
    Event<> onValueChanged;

    const T& Value() const { return currentValue; }
    void SetValue(T value) {
        currentValue = std::move(value);
        onValueChanged.Invoke();
        if (save)
            SaveToPrefs(currentValue);
    }
    SubscriptionId AddListener(Event<>::Listener listener) {
        return onValueChanged.Subscribe(std::move(listener));
    }
    void RemoveListener(SubscriptionId id) { onValueChanged.Unsubscribe(id); }

    void SaveToPrefs(const T& value) {
        if (!prefs_)
            return;
        prefs_->SetString(Name(), CxShared::Serialization::Serializer::ToJson(value));
        prefs_->Save();
    }

    void Bind(Preferences& prefs, EngineLog& log) {
        prefs_ = &prefs;
        log_ = &log;
    }

    void Read(const nlohmann::json& fields) override {
        save = fields.value("save", false);
        if (auto it = fields.find("defaultValue"); it != fields.end())
            defaultValue = CxShared::Serialization::Serializer::FromJson<T>(it->dump());
    }
    void OnLoaded() override {
        if (!prefs_) {
            if (GameEngine* engine = GameEngine::Current())
                Bind(engine->Prefs(), engine->Log());
        }
        Load();
    }
    // The value at load: the default, or with `save` the stored one (the default is stored when
    // there is none, and used when the stored text is not a value of the type).
    void Load() {
        currentValue = defaultValue;
        if (!save || !prefs_)
            return;
        if (!prefs_->HasKey(Name())) {
            SaveToPrefs(currentValue);
            return;
        }
        try {
            currentValue = CxShared::Serialization::Serializer::FromJson<T>(prefs_->GetString(Name()));
        } catch (const std::exception& e) {
            if (log_)
                log_->Error("The stored value of \"" + Name() + "\" cannot be read: " + e.what());
        }
    }

private:
    Preferences* prefs_ = nullptr;
    EngineLog* log_ = nullptr;
};

class SOPrimitiveString : public SOPrimitiveType<std::string> {
public:
    static constexpr std::string_view kAssetType = "SOPrimitiveString";
};

class SOPrimitiveFloat : public SOPrimitiveType<float> {
public:
    static constexpr std::string_view kAssetType = "SOPrimitiveFloat";
};

}  // namespace Korvane::Engine
