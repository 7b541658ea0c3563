/*
 * Set shows the loading state and starts Load as a task. Load resumes when the download is over
 * and either puts the sprite on the target and raises OnSuccess, or shows the error indicator and
 * raises OnFail. Target and indicators are optional, so their references are tested before use.
 */
#include "client/app/tools/DownloadableImage.h"

#include "client/app/tools/AspectRatioFitter.h"
#include "client/app/utility/Utilities.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Tools {

using namespace Engine;

void DownloadableImage::Start() {
    // A picture asked for before the start may already be shown: leave it.
    if (!_setFired)
        SetLoading();
}

void DownloadableImage::SetLoading() {
    if (target)
        target->GetGameObject().SetActive(false);
    SetLoadingActive(true);
    SetErrorActive(false);
}

void DownloadableImage::SetLoadingActive(bool status) {
    if (loadingIndicator)
        loadingIndicator->SetActive(status);
}

void DownloadableImage::SetErrorActive(bool status) {
    if (errorIndicator)
        errorIndicator->SetActive(status);
}

void DownloadableImage::Set(std::string url) {
    SetLoading();
    _setFired = true;
    StartTask(Load(std::move(url)));
}

Task<void> DownloadableImage::Load(std::string url) {
    Utility::Utilities::DownloadResult result =
        co_await Utility::Utilities::DownloadImage(GetEngine(), std::move(url));
    if (result.second && result.first) {
        if (UiImage* image = target.Get()) {
            const SpritePtr& sprite = result.first;
            // A 400 by 200 sprite gives 2.0, and the fitter then makes the rectangle half as high
            // as it is wide. The height test keeps a zero out of the division.
            if (auto* fitter = image->GetComponent<AspectRatioFitter>(); fitter && sprite->rect.h > 0)
                fitter->aspectRatio = static_cast<float>(sprite->rect.w) / static_cast<float>(sprite->rect.h);
            image->SetSprite(sprite);
            image->GetGameObject().SetActive(true);
        }
        SetLoadingActive(false);
        SetErrorActive(false);
        OnSuccess.Invoke();
    } else {
        SetErrorActive(true);
        OnFail.Invoke();
    }
}

}  // namespace Korvane::CxClient::Tools
