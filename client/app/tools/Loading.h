#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::Tools {

// A small loading indicator that plays its "Download" animation whenever it is shown.
class Loading : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    static int DownloadTrigger() {
        static const int id = Engine::Animator::StringToHash("Download");
        return id;
    }

    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }

protected:
    void OnEnable() override {
        if (animator)
            animator->SetTrigger(DownloadTrigger());
    }
};

}  // namespace Korvane::CxClient::Tools
