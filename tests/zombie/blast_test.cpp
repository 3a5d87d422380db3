// The zombie mode's blasts: the fall-off and its clamp, the per-zombie cooldown over a pulse
// series, the player hurt once through a clear ray, barrels, drones, and when each member goes
// off.

#include "zombie/zombie_arena.h"

#include "combat/barrel_explosion.h"
#include "platform/audio/audio.h"
#include "platform/render/render_state.h"
#include "zombie/grenade_explosion.h"
#include "zombie/zombie_grenade_launcher_bullet.h"

namespace fps::test {
namespace {

// The helpers build a grenade or shell from bare components, so each test picks its own damage,
// pulse count and position. Tests of timing let frames run until the blast comes by itself, while
// tests of amounts call AreaDamageEnemies with a centre, radius and force of their choosing.
class BlastTest : public ZombieArenaTest {
protected:
    void arena_without_enemies() {
        load_arena();
        for (const char* e : {"Walker", "Police", "Butcher", "Drone"})
            object(std::string("Enemies/") + e)->set_active(false);
        step(30);  // the player settles on the floor
    }
    // A zombie standing at `at` with plenty of health.
    ZombieController* zombie_at(Vec3 at) {
        GameObject* o = object("Enemies/Walker");
        o->set_active(true);
        o->set_position(at);
        ZombieController* z = o->get_component<ZombieController>();
        // Written after the object is switched on, so the expected values count down from exactly
        // 100.
        z->ZombieHealth = 100;
        return z;
    }
    // `pulses` is how many times the blast may still act once the fuse has run out. The mesh is
    // there so that a test can see the detonation, which takes it away.
    GrenadeExplosion* grenade_at(Vec3 at, int pulses) {
        GameObject* g = scene().create_object("Grenade");
        g->set_position(at);
        g->add_component<AudioSource>()->set_play_on_awake(false);
        g->add_component<MeshFilter>()->mesh = "Grenade";
        auto* e = g->add_component<GrenadeExplosion>();
        e->GrenadeDamage = 15;
        e->CanDoExplosionForce = pulses;
        return e;
    }
    // It has a collider and a body because it goes off on contact. Tests that only need its damage
    // code park it at height 40 and pass the blast centre as an argument, so its own position does
    // not enter the sums.
    ZombieGrenadeLauncherBullet* shell_at(Vec3 at) {
        GameObject* s = scene().create_object("Shell");
        s->set_position(at);
        s->add_component<SphereCollider>()->set_radius(0.05f);
        s->add_component<Rigidbody>()->set_mass(0.2f);
        s->add_component<AudioSource>()->set_play_on_awake(false);
        auto* b = s->add_component<ZombieGrenadeLauncherBullet>();
        b->GrenadeLauncherDamage = 8;
        b->GrenadeLauncherDroneDamage = 20;
        b->CanDoExplosionForce = 3;
        return b;
    }
};

TEST_F(BlastTest, ZombieDamageFallsOffLinearlyAndNeverHeals) {
    struct Case {
        Vec3 offset;  // blast centre from the zombie's root
        float health_after;
    };
    // With damage 8 and radius 12, the centre hit takes 8 * (1 - 0/12) = 8 and leaves 92, and at 6
    // units it takes 4 and leaves 96. The third offset is about 12.25 long, so an unclamped factor
    // would be about -0.02 and would raise the health by 0.17.
    for (const Case& c : {Case{Vec3(0), 92}, Case{Vec3(6, 0, 0), 96},
                          // The body touches the sphere while the root lies beyond the radius.
                          Case{Vec3(12.2f, 1.15f, 0), 100}}) {
        // Each case leaves the zombie's CanGetGrenadeDamage false, so the arena is loaded afresh
        // to give the next case a zombie that can be hurt.
        engine().set_scene(nullptr);
        arena_without_enemies();
        ZombieController* z = zombie_at(Vec3(30, 0, 30));
        ZombieGrenadeLauncherBullet* shell = shell_at(Vec3(0, 40, 0));
        shell->AreaDamageEnemies(Vec3(30, 0, 30) + c.offset, 12, 5);
        EXPECT_NEAR(z->ZombieHealth, c.health_after, 1e-4) << c.offset.x;
        // Holds for the third case too: a touch that deals zero damage still uses up the cooldown.
        EXPECT_FALSE(z->CanGetGrenadeDamage);
    }
}

TEST_F(BlastTest, APulseSeriesHurtsAZombieAtMostOncePerFifthOfASecond) {
    arena_without_enemies();
    ZombieController* z = zombie_at(Vec3(30, 0, 30));
    // Twenty pulses make the series outlast several cooldowns. The fuse takes about 3 of the 5
    // seconds stepped below.
    grenade_at(Vec3(30, 0.5f, 30), 20);
    std::vector<double> drops;
    float last = z->ZombieHealth;
    for (int i = 0; i < 60 * 5; ++i) {
        step();
        if (z->ZombieHealth < last) drops.push_back(engine().time());
        last = z->ZombieHealth;
    }
    // With fewer than two drops the loop below would compare nothing and pass.
    ASSERT_GE(drops.size(), 2u);
    for (size_t i = 1; i < drops.size(); ++i) EXPECT_GE(drops[i] - drops[i - 1], 0.2 - 1e-6);
}

TEST_F(BlastTest, ThePlayerIsHurtOncePerBlastOnlyThroughAClearRay) {
    arena_without_enemies();
    GameObject* player = object("PlayerRig/Player");
    const Vec3 p = player->position();
    GrenadeExplosion* open = grenade_at(p + Vec3(3, 0, 0), 5);
    advance(3.3);
    // One hit at 3 units of a 20 radius gives 0.85 * 0.8 = 0.68, although the grenade had five
    // pulses to spend.
    EXPECT_NEAR(overlay_alpha(), (1 - 3.0f / 20) * 0.8f, 0.02f);
    // DoForOnce is true while the blast may still hurt the player and turns false with the hit.
    EXPECT_FALSE(open->DoForOnce);
    EXPECT_EQ(vitals->Player_Shield, 100);  // never the shield

    engine().set_scene(nullptr);
    arena_without_enemies();
    // The old pointer belonged to the dropped scene, so the player is looked up again.
    player = object("PlayerRig/Player");
    player->set_position(Vec3(-17, player->position().y, 0));
    // Six units is well within the radius, and distance alone would give (1 - 6/20) * 0.8 = 0.56.
    // The zero below therefore comes from the blocked ray.
    GrenadeExplosion* covered = grenade_at(Vec3(-23, player->position().y, 0), 5);
    advance(3.3);
    EXPECT_EQ(overlay_alpha(), 0);
    EXPECT_TRUE(covered->DoForOnce);
}

TEST_F(BlastTest, FirstAidSparesThePlayerWithoutUsingUpTheBlastsOneHit) {
    arena_without_enemies();
    const Vec3 p = object("PlayerRig/Player")->position();
    ZombieGrenadeLauncherBullet* shell = shell_at(Vec3(0, 40, 0));
    vitals->FirstAidInUse = true;
    shell->AreaDamageEnemies(p + Vec3(2, 0, 0), 12, 5);
    EXPECT_EQ(overlay_alpha(), 0);
    EXPECT_TRUE(shell->DoForOnce);
    vitals->FirstAidInUse = false;
    // The same shell is used again, as a later pulse of one blast would be. It hurts now because
    // the spared call left DoForOnce true: (1 - 2/12) * 0.5 is about 0.417.
    shell->AreaDamageEnemies(p + Vec3(2, 0, 0), 12, 5);
    EXPECT_NEAR(overlay_alpha(), (1 - 2.0f / 12) * 0.5f, 1e-3);
}

TEST_F(BlastTest, BarrelsLoseTwoOnEveryPulseAndOnlyTheShellHurtsDrones) {
    arena_without_enemies();
    GameObject* barrel = object("World/Barrel");
    ZombieGrenadeLauncherBullet* shell = shell_at(Vec3(0, 40, 0));
    GrenadeExplosion* grenade = grenade_at(Vec3(0, 40, 0), 0);
    for (int i = 0; i < 3; ++i) grenade->AreaDamageEnemies(barrel->position(), 20, 15);
    // Three pulses of 2 take the barrel from 2 to -4, so its health is not held at zero and later
    // pulses still count.
    EXPECT_EQ(barrel->get_component<BarrelExplosion>()->BarrelHealth, -4);
    EXPECT_EQ(barrel->get_component<Rigidbody>()->mass(), 12);

    GameObject* d = object("Enemies/Drone");
    d->set_active(true);
    ZombieDroneController* dr = d->get_component<ZombieDroneController>();
    grenade->AreaDamageEnemies(d->position(), 20, 15);
    // The centre is the drone's own position, where a blast is strongest, and the health still
    // does not move.
    EXPECT_EQ(dr->DroneHealth, 15);
    shell->AreaDamageEnemies(d->position() + Vec3(3, 0, 0), 12, 5);
    // 20 * (1 - 3/12) is 15, which brings the drone to exactly 0.
    EXPECT_NEAR(dr->DroneHealth, 15 - 20 * (1 - 3.0f / 12), 1e-4);
    // The drone's cooldown holds off the next pulse.
    shell->AreaDamageEnemies(d->position(), 12, 5);
    EXPECT_NEAR(dr->DroneHealth, 15 - 20 * (1 - 3.0f / 12), 1e-4);
}

TEST_F(BlastTest, AShellGoesOffOnTheGroundButNotOnMetalAndAnUnexplodedShellIsRemoved) {
    arena_without_enemies();
    ZombieGrenadeLauncherBullet* on_ground = shell_at(Vec3(20, 2, 20));
    // The Ref turns false once the object is destroyed. The raw component pointer must not be used
    // after that.
    Ref<GameObject> ground_shell = &on_ground->game_object();
    // PlayParticleForOnce turning false is the sign that the shell has gone off.
    ASSERT_TRUE(run_until([&] { return !on_ground->PlayParticleForOnce; }, 3));
    EXPECT_TRUE(on_ground->get_component<Rigidbody>()->is_kinematic());
    advance(3.1);
    EXPECT_FALSE(ground_shell);

    GameObject* metal = scene().create_object("MetalCrate");
    metal->set_tag("Metal");
    metal->set_position(Vec3(25, 0.5f, 25));
    // One unit high and centred at 0.5, the crate has its top at y = 1, so a shell of radius 0.05
    // lying on it has its centre just above 1.
    metal->add_component<BoxCollider>()->set_size(Vec3(2, 1, 2));
    ZombieGrenadeLauncherBullet* on_metal = shell_at(Vec3(25, 2, 25));
    Ref<GameObject> metal_shell = &on_metal->game_object();
    advance(5);
    ASSERT_TRUE(metal_shell);
    EXPECT_TRUE(on_metal->PlayParticleForOnce);
    EXPECT_GT(metal_shell->position().y, 1);  // resting on the crate
    // About 10 seconds after creation in total, the shell is gone without having exploded.
    advance(5.1);
    EXPECT_FALSE(metal_shell);
}

TEST_F(BlastTest, AGrenadeGoesOffAfterItsFuseAndWithNoPulsesLeftDealsNothing) {
    arena_without_enemies();
    ZombieController* z = zombie_at(Vec3(30, 0, 30));
    GrenadeExplosion* g = grenade_at(Vec3(30, 0.5f, 30), 0);
    Ref<GameObject> grenade = &g->game_object();
    advance(2.9);
    // The mesh brackets the fuse: present at 2.9 s, gone at 3.1 s.
    EXPECT_TRUE(g->get_component<MeshFilter>()->has_mesh());
    advance(0.2);
    EXPECT_FALSE(g->get_component<MeshFilter>()->has_mesh());
    advance(0.5);
    // Half a second after detonation, right beside the zombie, zero pulses have cost it nothing.
    EXPECT_EQ(z->ZombieHealth, 100);
    advance(3);
    EXPECT_FALSE(grenade);
}

}  // namespace
}  // namespace fps::test
