// The distortion pass as the commands one frame would issue: the temporary target's size by the
// down-scale factor, the clear, one draw per registered renderer in registration order, the
// full-screen draw and the debug path; effects switched off, effects of a scene that is gone, and
// effects of another engine.

#include "support/engine_fixture.h"

#include "combat/distortion_effect.h"
#include "platform/render/render_state.h"

#include <gmock/gmock.h>

namespace fps::test {
namespace {

using Kind = DistortionCommand::Kind;

// Each render() call uses a fresh pass and command buffer, so what is drawn can come only from the
// effects registered at that moment, not from an earlier call.
class DistortionTest : public EngineTest {
protected:
    DistortionEffect* effect(const std::string& name) {
        GameObject* o = scene().create_object(name);
        // The renderer goes on before the effect, because the tests read the effect's Renderer
        // field right after this call, with no frame run in between.
        auto* r = o->add_component<MeshRenderer>();
        auto m = std::make_shared<Material>();
        m->name = name;
        r->set_shared_material(AssetRef<Material>(m));
        materials.push_back(m);
        return o->add_component<DistortionEffect>();
    }
    DistortionCommandBuffer render(Distortion settings, int width = 1920, int height = 1080) {
        DistortionRenderer pass;
        pass.settings = settings;
        pass.Init();
        DistortionCommandBuffer cmd;
        DistortionRenderer::Context ctx{width, height, &cmd};
        pass.Render(ctx);
        return cmd;
    }
    static std::vector<Kind> kinds(const DistortionCommandBuffer& cmd) {
        std::vector<Kind> out;
        for (const auto& c : cmd.commands) out.push_back(c.kind);
        return out;
    }
    // Filled in creation order, so materials[0] belongs to the first effect a test made.
    std::vector<std::shared_ptr<Material>> materials;
};

TEST_F(DistortionTest, WithNothingRegisteredTheTargetIsOnlyClearedAndTheImageDrawnThrough) {
    const DistortionCommandBuffer cmd = render({});
    EXPECT_THAT(kinds(cmd),
                ::testing::ElementsAre(Kind::SetGlobalFloat, Kind::GetTemporaryTarget, Kind::SetRenderTarget,
                                       Kind::ClearColor, Kind::DrawFullScreen));
    EXPECT_EQ(cmd.commands[0].name, "_Magnitude");
    EXPECT_EQ(cmd.commands[0].value, 1.0f);
    EXPECT_EQ(cmd.commands[1].texture_id, DistortionRenderer::property_to_id("_GlobalDistortionTex"));
    EXPECT_EQ(cmd.commands.back().name, "Hidden/Custom/Distortion");
}

TEST_F(DistortionTest, TheDownScaleFactorShiftsTheTargetSize) {
    struct Case {
        int factor, width, height;
    };
    // Each step of the factor halves both sides: 1920x1080 at 2 gives 480x270. A negative factor
    // counts as 0, so -3 keeps the full size.
    for (const Case c : {Case{0, 1920, 1080}, Case{1, 960, 540}, Case{2, 480, 270}, Case{-3, 1920, 1080}}) {
        SCOPED_TRACE(c.factor);
        Distortion d;
        d.DownScaleFactor = c.factor;
        const DistortionCommandBuffer cmd = render(d);
        EXPECT_EQ(cmd.target_width(), c.width);
        EXPECT_EQ(cmd.target_height(), c.height);
    }
}

TEST_F(DistortionTest, EffectsAreDrawnInRegistrationOrderAndASwitchedOffOneNoMore) {
    DistortionEffect* a = effect("A");
    DistortionEffect* b = effect("B");
    Renderer* ra = a->Renderer.get();
    Renderer* rb = b->Renderer.get();
    EXPECT_FALSE(ra->enabled()) << "never drawn normally";
    DistortionCommandBuffer cmd = render({});
    EXPECT_THAT(cmd.drawn(), ::testing::ElementsAre(ra, rb));
    // The global float, the temporary target, the target switch and the clear take indexes 0 to 3,
    // so 4 is the first renderer drawn, the one of A.
    EXPECT_EQ(cmd.commands[4].material, materials[0].get());

    // No frame runs before the next render, so switching an effect off has to take it from the
    // list at once.
    a->set_enabled(false);
    cmd = render({});
    EXPECT_THAT(cmd.drawn(), ::testing::ElementsAre(rb));
    EXPECT_FALSE(ra->enabled()) << "its renderer stays off";

    // The debug view takes no temporary target and clears nothing. Its single renderer draw is B,
    // since A is still off.
    Distortion debug;
    debug.DebugView = true;
    cmd = render(debug);
    EXPECT_THAT(kinds(cmd),
                ::testing::ElementsAre(Kind::SetGlobalFloat, Kind::DrawRenderer, Kind::DrawFullScreen))
        << "drawn into the current target";
}

TEST_F(DistortionTest, EffectsOfASceneThatIsGoneAreNeverDrawn) {
    effect("A");
    effect("B");
    // The list belongs to the engine and outlives the scene, so the effects have to leave it as
    // their scene goes; an entry left behind would point at a destroyed renderer.
    engine().set_scene(nullptr);
    EXPECT_EQ(engine().service<DistortionManager>().size(), 0u);
    EXPECT_TRUE(render({}).drawn().empty());
}

TEST_F(DistortionTest, EachEngineDrawsOnlyItsOwnEffects) {
    DistortionEffect* a = effect("A");
    Renderer* ra = a->Renderer.get();
    {
        // render() names no engine: while this second one lives, the pass works with its list, and
        // after the block it finds the fixture's list again with A still in it.
        Engine other;
        EXPECT_EQ(other.find_service<DistortionManager>(), nullptr) << "a new engine starts with none";
        GameObject* o = other.scene().create_object("B");
        o->add_component<MeshRenderer>();
        Renderer* rb = o->get_component<Renderer>();
        o->add_component<DistortionEffect>();
        EXPECT_THAT(render({}).drawn(), ::testing::ElementsAre(rb));
    }
    EXPECT_THAT(render({}).drawn(), ::testing::ElementsAre(ra)) << "the other engine's list went with it";
}

}  // namespace
}  // namespace fps::test
