#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::UI::Hint {

// Hint texts as term keys. Field: "list".
class SOHintList : public Engine::DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOHintList";

    std::vector<std::string> list;

    // One entry at random (the shared unseeded generator); empty for an empty list.
    std::string GetAHint() const;

    void Read(const nlohmann::json& fields) override;
};

// A text that shows a random hint each time it is shown.
class HintText : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> text;
    const SOHintList* list = nullptr;

    void Next();

protected:
    void OnEnable() override;

private:
    bool changing_ = false;  // the text may sit on this object: showing it again enables this
};

}  // namespace Korvane::CxClient::UI::Hint
