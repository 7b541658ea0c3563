/*
 * Clones the materials once in Start, then Update writes the two amounts into the clones each
 * frame. An image that has no material at start stays untouched for good, because Update handles
 * the image only when imageCopy_ exists.
 */
#include "client/app/presentation/AnimatedUIMaterialProperties.h"

using namespace Korvane::Engine;

void AnimatedUIMaterialProperties::Start() {
    if (UiImage* image = ImageComponent.Get(); image && image->GetMaterial()) {
        imageCopy_ = image->GetMaterial()->Clone();
        image->SetMaterial(imageCopy_);
    }
    if (UiText* text = RtlTextComponent.Get()) {
        // Unlike the image, a label without a material gets a default one, so there is a copy to
        // animate.
        textCopy_ =
            text->GetMaterial() ? text->GetMaterial()->Clone() : Material::Make(MaterialKind::Default);
        text->SetMaterial(textCopy_);
    }
}

void AnimatedUIMaterialProperties::Update() {
    if (RtlTextComponent && textCopy_)
        textCopy_->SetFloat(RtlTextPropertyName, FloatRtlTextPropertyAmount);
    if (imageCopy_) {
        UiImage* image = ImageComponent.Get();
        if (!image)
            return;
        // Another component swapped the material: take a private copy of the new one.
        if (image->GetMaterial() != imageCopy_ && image->GetMaterial()) {
            imageCopy_ = image->GetMaterial()->Clone();
            image->SetMaterial(imageCopy_);
        }
        imageCopy_->SetFloat(ImagePropertyName, FloatImagePropertyAmount);
    }
}
