/*
 * Keeps the one clipboard object that the screens share and lets it be swapped at run time. The
 * default forwards to the engine's presentation and reports failure when there is none.
 */
#include "client/menu/profile/Clipboard.h"

#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::UI::PlayerProfile {
namespace {

class EngineClipboard final : public IClipboard {
public:
    bool Copy(Engine::GameEngine& engine, const std::string& text) override {
        Engine::Presentation* presentation = Engine::Presentation::Of(engine);
        return presentation && presentation->SetClipboardText(text);
    }
};

std::shared_ptr<IClipboard>& Current() {
    static std::shared_ptr<IClipboard> current = std::make_shared<EngineClipboard>();
    return current;
}

}  // namespace

IClipboard& Clipboard() {
    return *Current();
}

void SetClipboard(std::shared_ptr<IClipboard> clipboard) {
    // The previous object loses this owner, so a reference kept from an earlier Clipboard() call
    // may dangle; fetch it anew for each use.
    Current() = clipboard ? std::move(clipboard) : std::make_shared<EngineClipboard>();
}

}  // namespace Korvane::CxClient::UI::PlayerProfile
