#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

// Lets animation clips drive one float parameter of an image's material and of a text label's
// font material. Both materials are replaced by private copies, so the animated value does not
// reach every graphic sharing the material.
class AnimatedUIMaterialProperties : public Korvane::Engine::Component {
public:
    Korvane::Engine::Ref<Korvane::Engine::UiImage> ImageComponent;
    std::string ImagePropertyName = "_ShaderPropertyName";
    float FloatImagePropertyAmount = 0.1f;
    Korvane::Engine::Ref<Korvane::Engine::UiText> RtlTextComponent;
    std::string RtlTextPropertyName = "_ShaderPropertyName";
    float FloatRtlTextPropertyAmount = 0.1f;

protected:
    void Start() override;
    void Update() override;

private:
    Korvane::Engine::MaterialPtr imageCopy_;
    Korvane::Engine::MaterialPtr textCopy_;
};
