/*
 * Draws each live particle as a tinted square through the UI draw context, using the graphic's
 * material, colour and clip.
 */
#include "engine/ui/UiParticles.h"

#include "engine/scene/GameObject.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/scene2d/RenderContext.h"

namespace Korvane::Engine {

void UiParticles::Awake() {
    SetRaycastTarget(false);
}

void UiParticles::Draw(UiDrawContext& context) {
    // Looked up again on each draw until a system is found, then kept.
    if (!system_)
        system_ = Ref<ParticleSystem>(GetGameObject().GetComponent<ParticleSystem>());
    const ParticleSystem* system = system_.Get();
    if (!system || system->ParticleCount() == 0)
        return;
    // World positions are brought into the object's space, where the context maps to the output.
    const Affine2 toLocal =
        system->Main().worldSpace ? ToAffine2(GetGameObject().GetTransform().WorldToLocal()) : Affine2{};
    DrawCommand cmd;
    const int sw = 8, sh = 8;
    cmd.source = {0, 0, sw, sh};
    cmd.material = GetMaterial().get();
    cmd.clip = context.clip;
    cmd.time = context.time;
    for (const Particle& p : system->GetParticles()) {
        const Vec2 c = toLocal.Apply(p.position.XY());
        // Read right to left: the 8 by 8 source is scaled to the particle's size and centred with
        // y flipped, then turned about its centre and moved into place. Size 16 scales by 2 and
        // spans -8 to 8.
        const Affine2 quad = Affine2::Translate(c.x, c.y) * Affine2::Rotate(p.rotation) *
                             Affine2{p.size / sw, 0, 0, -p.size / sh, -p.size * 0.5f, p.size * 0.5f};
        cmd.transform = context.localToScreen * quad;
        // Assigned afresh for each particle, since the shared command would otherwise compound the
        // alpha.
        cmd.tint = p.color * GetColor();
        cmd.tint.a *= context.alpha;
        context.out.Draw(cmd);
    }
}

}  // namespace Korvane::Engine
