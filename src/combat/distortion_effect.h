#pragma once
// The distortion pass: objects carrying a DistortionEffect are not drawn normally; their
// renderers are drawn, with their own materials, into a two-channel float texture bound as the
// global texture "_GlobalDistortionTex", and a full-screen pass then draws the camera image
// through the shader "Hidden/Custom/Distortion" with the float "_Magnitude".
//
// Nothing is drawn: Render records the commands a frame would issue (DistortionCommandBuffer),
// so that what the pass would draw can be read back.
//
// The manager is a service of the engine (engine.service<DistortionManager>()): it outlives
// scenes and goes with its engine. Its list holds handles, so an effect of a scene that is gone is
// never drawn (effects leave the list when they are switched off, which a scene's teardown does
// for all of them).

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <string>
#include <vector>

namespace fps {

class Material;
class Renderer;
struct PostProcessEffect;

class DistortionEffect : public Component {
public:
    // The object's renderer and its shared material, taken when the effect is switched on.
    Ref<fps::Renderer> Renderer;
    AssetRef<fps::Material> Material;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<DistortionEffect>& t);
};

// One command of the pass, as a command buffer would hold it.
struct DistortionCommand {
    enum class Kind {
        SetGlobalFloat,      // name, value
        GetTemporaryTarget,  // texture_id, width, height (no depth, bilinear, two 32-bit float channels)
        SetRenderTarget,     // texture_id
        ClearColor,          // transparent black, depth kept
        DrawRenderer,        // renderer, material, submesh 0
        DrawFullScreen,      // shader, pass 0, from the source image to the destination
    };
    Kind kind = Kind::SetGlobalFloat;
    std::string name;
    float value = 0;
    int texture_id = 0;
    int width = 0;
    int height = 0;
    Ref<fps::Renderer> renderer;
    fps::Material* material = nullptr;
    int submesh = 0;
    int pass = 0;
};

struct DistortionCommandBuffer {
    std::vector<DistortionCommand> commands;
    // The temporary target's size, or 0 x 0 when none was made.
    int target_width() const;
    int target_height() const;
    // The renderers drawn, in order.
    std::vector<fps::Renderer*> drawn() const;
};

class DistortionManager : public EngineService {
public:
    void Register(DistortionEffect* distortionEffect);
    void Deregister(DistortionEffect* distortionEffect);
    // One draw of each registered renderer with its recorded material (first sub-mesh), in the
    // order of registration; effects that are gone are dropped.
    void PopulateCommandBuffer(DistortionCommandBuffer& commandBuffer);

    size_t size() const { return _distortionEffects.size(); }

private:
    std::vector<Ref<DistortionEffect>> _distortionEffects;
};

// The pass's settings in a post-processing profile (effect "Distortion").
struct Distortion {
    float Magnitude = 1;
    int DownScaleFactor = 0;
    bool DebugView = false;

    static Distortion from(const PostProcessEffect& effect);
};

enum class DepthTextureMode { None = 0, Depth = 1 };

class DistortionRenderer {
public:
    static constexpr const char* kShaderName = "Hidden/Custom/Distortion";
    static constexpr const char* kGlobalTextureName = "_GlobalDistortionTex";

    // What one frame of the pass works on.
    struct Context {
        int camera_pixel_width = 0;
        int camera_pixel_height = 0;
        DistortionCommandBuffer* command = nullptr;
    };

    Distortion settings;
    int _globalDistortionTexID = 0;
    std::string _distortionShader;

    virtual ~DistortionRenderer() = default;
    virtual void Init();
    virtual DepthTextureMode GetCameraFlags() const { return DepthTextureMode::Depth; }
    virtual void Render(Context& context);

    // The identifier a texture or property name stands for, the same for the whole process.
    static int property_to_id(const std::string& name);
};

}  // namespace fps
