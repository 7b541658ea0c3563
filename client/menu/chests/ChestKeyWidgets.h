#pragma once
// The key widgets of the menu and the chest panel: the bar of ten tiles, the count and the time
// to the next key.

#include <string>

#include "client/menu/chests/KeyTiles.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxClient {

// Follows the cached player record while shown.
class ProfileFollower : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void ProfileChanged() = 0;

private:
    Engine::SubscriptionId profileChanged_ = 0;
};

class ChestKeyBar : public ProfileFollower {
public:
    Engine::Ref<Engine::GameObject> indicatorsParent;
    const SOMapTemplateKeyBarType* mapKeyBar = nullptr;

    void Set();

protected:
    void ProfileChanged() override { Set(); }
};

class ChestKeyCount : public ProfileFollower {
public:
    Engine::Ref<Engine::UiText> amount;

    void Set();

protected:
    void ProfileChanged() override { Set(); }
};

// The time until the next key (or, for the selected chest, until it can be opened with keys).
// When the count runs out it asks the server for the record once and shows zero until it arrives.
class ChestKeyTimer : public Engine::Component {
public:
    static constexpr const char* kFullText = "FULL";

    bool timerForSelectedChest = false;
    Engine::Ref<Engine::UiText> timer;
    std::string localizationParameterKey;

    void Init(CxShared::ChestType chestType);
    void ProfileReceived(const CxShared::PacketRes& packet);
    int KeyCount() const { return _keyCount; }
    bool Requested() const { return _requested; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const std::string& text);

    int _keyCount = 1;
    bool _requested = false;
    Engine::Ref<Engine::LocalizedLabel> _paramManager;
};

}  // namespace Korvane::CxClient
