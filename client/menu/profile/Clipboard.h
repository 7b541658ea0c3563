#pragma once
// The system clipboard as the screens use it: copy a text. The default goes through the engine's
// presentation (the window's clipboard, or a private one without a window); tests give their own.

#include <memory>
#include <string>

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::UI::PlayerProfile {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // False when the text could not be copied.
    virtual bool Copy(Engine::GameEngine& engine, const std::string& text) = 0;
};

IClipboard& Clipboard();
// Null puts the engine's clipboard back.
void SetClipboard(std::shared_ptr<IClipboard> clipboard);

}  // namespace Korvane::CxClient::UI::PlayerProfile
