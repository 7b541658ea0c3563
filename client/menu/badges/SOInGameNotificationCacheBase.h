#pragma once

#include <exception>
#include <string>

#include "client/app/cache/KCache.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient::InGameNotification {

// A badge's last-seen value: the JSON of a T in the stored preferences under the asset's own
// name, written at once on every update. A badge compares it with the value now (from the player
// record) and disappears once the player has looked. A successful account link marks the current
// value as seen, so that the linked account starts with no badges. Main thread only.
template <class T>
class SOInGameNotificationCacheBase : public Engine::DataAsset {
public:
    ~SOInGameNotificationCacheBase() override {
        // The cache may have been dropped (a test's process start) since the asset subscribed.
        if (linkSubscription_ != 0 && Utility::Cache::KCache::Built())
            Utility::Cache::KCache::LinkAccountResult().OnChanged.Unsubscribe(linkSubscription_);
    }

    // The value now, from the player record.
    virtual T GetCurrentValue() const = 0;
    // The JSON used while nothing is stored.
    virtual std::string GetDefaultValue() const = 0;

    // The last-seen value. A stored text that is no T (a hand-edited or damaged file) reads as the
    // default, logged, rather than stopping the menu.
    T GetCache() const {
        Engine::Preferences* prefs = Prefs();
        const std::string text =
            prefs && prefs->HasKey(Name()) ? prefs->GetString(Name()) : GetDefaultValue();
        try {
            return CxShared::Serialization::Serializer::FromJson<T>(text);
        } catch (const std::exception& e) {
            if (Engine::GameEngine* engine = Engine::GameEngine::Current())
                engine->Log().Error("The badge store \"" + Name() + "\" cannot be read: " + e.what());
            return CxShared::Serialization::Serializer::FromJson<T>(GetDefaultValue());
        }
    }
    // Marks everything current as seen.
    void UpdateCache() { UpdateCache(GetCurrentValue()); }
    void UpdateCache(const T& value) {
        Engine::Preferences* prefs = Prefs();
        if (!prefs)
            return;
        prefs->SetString(Name(), CxShared::Serialization::Serializer::ToJson(value));
        prefs->Save();
    }
    void AccountLinkStatusChanged() {
        if (Utility::Cache::KCache::LinkAccountResult().Value().second)
            UpdateCache();
    }

    void Read(const nlohmann::json&) override {}
    void OnLoaded() override {
        linkSubscription_ = Utility::Cache::KCache::LinkAccountResult().OnChanged.Subscribe(
            [this] { AccountLinkStatusChanged(); });
    }

private:
    static Engine::Preferences* Prefs() {
        Engine::GameEngine* engine = Engine::GameEngine::Current();
        return engine ? &engine->Prefs() : nullptr;
    }

    Engine::SubscriptionId linkSubscription_ = 0;
};

}  // namespace Korvane::CxClient::InGameNotification
