/*
 * Records the distortion pass as a list of commands. An enabled effect joins the engine-wide
 * DistortionManager and a disabled one leaves it; Render places the manager's draws between the
 * target setup and the closing full-screen draw. Init must run before Render, which copies the
 * shader name and texture id that Init stores.
 */
#include "combat/distortion_effect.h"

#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"

#include <algorithm>
#include <map>

namespace fps {

// ---- DistortionEffect -----------------------------------------------------------------------------

void DistortionEffect::on_enable() {
    // Inside this class the plain name Renderer means the member, so the type needs its fps::
    // prefix here.
    fps::Renderer* r = get_component<fps::Renderer>();
    Renderer = r;
    if (!r) {
        report_missing_component(*this, "Renderer", "nothing of it is drawn into the distortion");
        // Returning here leaves the effect unregistered; a later Deregister then finds no entry of
        // it to erase.
        return;
    }
    r->set_enabled(false);
    // The first material is taken once per enable, so a later change to the renderer's list is not
    // seen until the effect is enabled again.
    Material = r->materials.empty() ? AssetRef<fps::Material>() : r->materials.front();
    Engine::current().service<DistortionManager>().Register(this);
}

void DistortionEffect::on_disable() {
    // Nothing to leave when no effect was ever switched on.
    if (auto* manager = Engine::current().find_service<DistortionManager>()) manager->Deregister(this);
}

void DistortionEffect::reflect(TypeBuilder<DistortionEffect>&) {}
FPS_REGISTER_COMPONENT(DistortionEffect)

namespace {
DistortionCommand command(DistortionCommand::Kind kind, std::string name = {}) {
    DistortionCommand c;
    c.kind = kind;
    c.name = std::move(name);
    return c;
}
}  // namespace

// ---- the command buffer -----------------------------------------------------------------------------

int DistortionCommandBuffer::target_width() const {
    // The first target command decides the size; a buffer recorded with DebugView on has none and
    // gives 0.
    for (const auto& c : commands)
        if (c.kind == DistortionCommand::Kind::GetTemporaryTarget) return c.width;
    return 0;
}

int DistortionCommandBuffer::target_height() const {
    for (const auto& c : commands)
        if (c.kind == DistortionCommand::Kind::GetTemporaryTarget) return c.height;
    return 0;
}

std::vector<fps::Renderer*> DistortionCommandBuffer::drawn() const {
    std::vector<fps::Renderer*> out;
    for (const auto& c : commands)
        if (c.kind == DistortionCommand::Kind::DrawRenderer) out.push_back(c.renderer.get());
    return out;
}

// ---- DistortionManager ------------------------------------------------------------------------------

void DistortionManager::Register(DistortionEffect* distortionEffect) {
    if (!distortionEffect) return;
    // Registering twice would draw the renderer twice, so a known effect is left at its place.
    for (const auto& e : _distortionEffects)
        if (e.get() == distortionEffect) return;
    _distortionEffects.emplace_back(distortionEffect);
}

void DistortionManager::Deregister(DistortionEffect* distortionEffect) {
    // Handles whose effect is gone are swept out along with the one asked for.
    std::erase_if(_distortionEffects,
                  [&](const Ref<DistortionEffect>& e) { return !e || e.get() == distortionEffect; });
}

void DistortionManager::PopulateCommandBuffer(DistortionCommandBuffer& commandBuffer) {
    // Dead handles go first, which lets the loop below use each pointer without a null check.
    std::erase_if(_distortionEffects, [](const Ref<DistortionEffect>& e) { return !e; });
    for (const auto& ref : _distortionEffects) {
        DistortionEffect* e = ref.get();
        fps::Renderer* r = e->Renderer.get();
        // An effect that outlives its renderer stays registered but adds no draw.
        if (!r) continue;
        DistortionCommand c = command(DistortionCommand::Kind::DrawRenderer);
        c.renderer = r;
        // The command holds the material as a bare pointer and does not keep it alive, whereas the
        // renderer is held by a handle.
        c.material = e->Material.get();
        commandBuffer.commands.push_back(std::move(c));
    }
}

// ---- Distortion and its renderer ---------------------------------------------------------------------

Distortion Distortion::from(const PostProcessEffect& effect) {
    // The struct's own defaults (1, 0, false) serve as the fallbacks for settings the profile
    // lacks.
    Distortion d;
    d.Magnitude = effect.get_float("Magnitude", d.Magnitude);
    d.DownScaleFactor = effect.get_int("DownScaleFactor", d.DownScaleFactor);
    d.DebugView = effect.get_bool("DebugView", d.DebugView);
    return d;
}

int DistortionRenderer::property_to_id(const std::string& name) {
    static std::map<std::string, int> ids;
    // The size is read before the insertion, so the first name gets 1 and the second 2; a known
    // name keeps its stored number, and 0 is never given out.
    auto [it, added] = ids.emplace(name, static_cast<int>(ids.size()) + 1);
    return it->second;
}

void DistortionRenderer::Init() {
    _distortionShader = kShaderName;
    _globalDistortionTexID = property_to_id(kGlobalTextureName);
}

void DistortionRenderer::Render(Context& context) {
    DistortionCommandBuffer* cmd = context.command;
    if (!cmd) return;
    using Kind = DistortionCommand::Kind;
    DistortionCommand magnitude = command(Kind::SetGlobalFloat, "_Magnitude");
    magnitude.value = settings.Magnitude;
    cmd->commands.push_back(std::move(magnitude));
    // With DebugView on, no target is made, set or cleared, so the renderers are drawn into
    // whatever target is already bound.
    if (!settings.DebugView) {
        // A shift of a negative or huge count is undefined; such a factor keeps one pixel.
        const int shift = std::clamp(settings.DownScaleFactor, 0, 30);
        DistortionCommand target = command(Kind::GetTemporaryTarget, kGlobalTextureName);
        target.texture_id = _globalDistortionTexID;
        // A 1920 x 1080 camera with a factor of 2 gives 480 x 270; with a factor of 11 both shifts
        // reach 0 and are raised to 1.
        target.width = std::max(context.camera_pixel_width >> shift, 1);
        target.height = std::max(context.camera_pixel_height >> shift, 1);
        cmd->commands.push_back(target);
        DistortionCommand set = command(Kind::SetRenderTarget, kGlobalTextureName);
        set.texture_id = _globalDistortionTexID;
        cmd->commands.push_back(set);
        cmd->commands.push_back(command(Kind::ClearColor));
    }
    // The draws must follow the clear, which would wipe them, and precede the full-screen pass
    // that reads them. With no effects registered, the full-screen pass is still recorded.
    Engine::current().service<DistortionManager>().PopulateCommandBuffer(*cmd);
    DistortionCommand blit = command(Kind::DrawFullScreen, _distortionShader);
    blit.pass = 0;
    cmd->commands.push_back(std::move(blit));
}

}  // namespace fps
