#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::Tools {

// An image that downloads its picture from the image server (through the image cache), with
// optional loading and error indicators. When two downloads overlap, the last to finish shows.
class DownloadableImage : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> target;
    Engine::Ref<Engine::GameObject> loadingIndicator;
    Engine::Ref<Engine::GameObject> errorIndicator;
    Engine::Event<> OnSuccess;
    Engine::Event<> OnFail;

    void SetLoading();
    // Starts the download of the image at `url` (relative to the image server) and returns.
    void Set(std::string url);
    void SetLoadingActive(bool status);
    void SetErrorActive(bool status);

protected:
    void Start() override;

private:
    Engine::Task<void> Load(std::string url);
    bool _setFired = false;
};

}  // namespace Korvane::CxClient::Tools
