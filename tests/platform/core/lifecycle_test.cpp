#include "support/engine_fixture.h"
#include "support/recorder.h"

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public EngineTest {
protected:
    // The journal is shared by all tests in the process, so entries from an earlier one must go
    // first.
    LifecycleTest() { journal().clear(); }
    // Adds a recorder with its label set before its first call.
    Recorder* add(GameObject* o, const std::string& label) {
        // On an active object add_component would run awake at once, before the label is set. The
        // batch holds the calls back until end_batch. Batches nest, so this also works inside a
        // test's own batch.
        scene().begin_batch();
        auto* r = o->add_component<Recorder>();
        r->label = label;
        scene().end_batch();
        return r;
    }
};

// Looks up another object in start; used to show that objects switched on together all start
// after all of them are on.
class Seeker : public Component {
public:
    std::string wanted;
    bool found = false;
    void start() override {
        found = find_object(wanted) != nullptr;
        journal().push_back("seeker.start");
    }
};

class Activator : public Component {
public:
    Ref<GameObject> first, second;
    static void reflect(TypeBuilder<Activator>& t) { t.routine("SwitchOn", &Activator::SwitchOn); }
    Routine SwitchOn() {
        // Moves the activation out of the start_routine call and into a later frame.
        co_await wait_seconds(0.1f);
        // The seeker is switched on before the object it looks for.
        first->set_active(true);
        second->set_active(true);
        // Marks the end of the routine, so the journal shows which calls came from within
        // set_active and which waited.
        journal().push_back("activated");
    }
};
FPS_REGISTER_COMPONENT(Activator)

// Asks for another object's destruction as its own is carried out.
class DestroysOnDestroy : public Component {
public:
    Ref<GameObject> other;
    // Queues a new destruction while the engine is working through the current ones.
    void on_destroy() override { destroy(other.get()); }
};

// Notes the scene's roots and the objects tagged "Enemy", by name, as its object is destroyed.
class ListsOnDestroy : public Component {
public:
    std::vector<std::string>* roots = nullptr;
    std::vector<std::string>* enemies = nullptr;
    void on_destroy() override {
        for (GameObject* r : scene().roots()) roots->push_back(r->name());
        for (GameObject* e : find_all_with_tag("Enemy")) enemies->push_back(e->name());
    }
};

std::vector<std::string> names(const std::vector<GameObject*>& objs) {
    std::vector<std::string> out;
    for (GameObject* o : objs) out.push_back(o->name());
    return out;
}

}  // namespace

TEST_F(LifecycleTest, RootsAndTagLookupsKeepCreationOrderAfterDestructionsInTheMiddle) {
    GameObject* a = scene().create_object("A");
    GameObject* b = scene().create_object("B");
    GameObject* c = scene().create_object("C");
    GameObject* d = scene().create_object("D");
    GameObject* e = scene().create_object("E");
    GameObject* f = scene().create_object("F");
    GameObject* f_child = scene().create_object("FChild", f);
    for (GameObject* o : {b, c, e, f_child}) o->set_tag("Enemy");
    std::vector<std::string> roots_seen, enemies_seen;
    auto* lists = d->add_component<ListsOnDestroy>();
    lists->roots = &roots_seen;
    lists->enemies = &enemies_seen;
    step();

    // B goes before D in the same frame: D, still being destroyed, sees B gone already.
    destroy(b);
    destroy(d);
    destroy(f_child);
    step();
    EXPECT_THAT(roots_seen, ElementsAre("A", "C", "D", "E", "F"));
    EXPECT_THAT(enemies_seen, ElementsAre("C", "E", "FChild"));
    EXPECT_THAT(names(scene().roots()), ElementsAre("A", "C", "E", "F"));
    EXPECT_THAT(names(find_all_with_tag("Enemy")), ElementsAre("C", "E"));
    EXPECT_EQ(e->sibling_index(), 2);
    EXPECT_EQ(f->child_count(), 0);

    // New objects join at the end; a re-tag goes in at its creation place; the first root goes too.
    GameObject* g = scene().create_object("G");
    g->set_tag("Enemy");
    a->set_tag("Enemy");
    EXPECT_THAT(names(find_all_with_tag("Enemy")), ElementsAre("A", "C", "E", "G"));
    destroy(a);
    destroy(e);
    step();
    EXPECT_THAT(names(scene().roots()), ElementsAre("C", "F", "G"));
    EXPECT_THAT(names(find_all_with_tag("Enemy")), ElementsAre("C", "G"));
    EXPECT_EQ(scene().find_with_tag("Enemy"), c);
    c->set_parent(g);
    EXPECT_THAT(names(scene().roots()), ElementsAre("F", "G"));
    EXPECT_EQ(scene().find_by_path("G/C"), c);
}

TEST_F(LifecycleTest, BatchBuiltObjectsAwakeAfterAllExistThenStartInNextStartPhase) {
    scene().begin_batch();
    GameObject* a = scene().create_object("A");
    add(a, "a");
    GameObject* b = scene().create_object("B", a);
    add(b, "b");
    GameObject* c = scene().create_object("C");
    c->set_active(false);
    add(c, "c");
    // add() has already closed its own batches, but the outer one is still open.
    EXPECT_TRUE(journal().empty());
    scene().end_batch();
    // Every awake comes before the first enable, each in creation order. C is inactive and gets
    // neither.
    EXPECT_THAT(journal(), ElementsAre("a.awake", "b.awake", "a.enable", "b.enable"));
    step();
    EXPECT_THAT(journal(), ElementsAre("a.awake", "b.awake", "a.enable", "b.enable", "a.start", "b.start"));
    journal().clear();
    c->set_active(true);
    // Activation outside a batch runs awake and enable before set_active returns; only start
    // waits.
    EXPECT_THAT(journal(), ElementsAre("c.awake", "c.enable"));
    step();
    EXPECT_THAT(journal(), ElementsAre("c.awake", "c.enable", "c.start"));
}

TEST_F(LifecycleTest, StartRunsOnceAndAwakeOncePerLife) {
    GameObject* a = scene().create_object("A");
    add(a, "a");
    step();
    a->set_active(false);
    // Switching off and on again repeats disable and enable, but never awake or start.
    a->set_active(true);
    step(2);
    EXPECT_THAT(journal(), ElementsAre("a.awake", "a.enable", "a.start", "a.disable", "a.enable"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesWithItsObjectButStartsOnlyWhenEnabled) {
    scene().begin_batch();
    GameObject* a = scene().create_object("A");
    Recorder* r = add(a, "a");
    // Done inside the batch, before any call has run; otherwise the component would already have
    // been enabled.
    r->set_enabled(false);
    scene().end_batch();
    step();
    EXPECT_THAT(journal(), ElementsAre("a.awake"));
    r->set_enabled(true);
    step();
    EXPECT_THAT(journal(), ElementsAre("a.awake", "a.enable", "a.start"));
}

TEST_F(LifecycleTest, ObjectsActivatedTogetherFromATimedStepFindEachOtherInStart) {
    scene().begin_batch();
    GameObject* seeker_obj = scene().create_object("SeekerObj");
    auto* seeker = seeker_obj->add_component<Seeker>();
    seeker->wanted = "Target";
    // Switched off before the batch ends, so the seeker has not awoken when the routine activates
    // it.
    seeker_obj->set_active(false);
    GameObject* target = scene().create_object("Target");
    target->set_active(false);
    add(target, "target");
    GameObject* director = scene().create_object("Director");
    auto* act = director->add_component<Activator>();
    act->first = seeker_obj;
    act->second = target;
    scene().end_batch();
    act->start_routine("SwitchOn");
    // Five entries are the complete expected list: three from the routine and two starts. Seeker
    // logs only its start, so its own awake leaves no trace.
    ASSERT_TRUE(run_until([] { return journal().size() >= 5; }, 1.0));
    EXPECT_TRUE(seeker->found);
    // Both were switched on inside the routine; the starts come after it.
    EXPECT_THAT(journal(),
                ElementsAre("target.awake", "target.enable", "activated", "seeker.start", "target.start"));
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAndEnableInsideTheCallForActiveCopiesOnly) {
    GameObject* tpl = scene().create_object("Tpl");
    tpl->set_active(false);
    add(tpl, "tpl");
    GameObject* child = scene().create_object("Child", tpl);
    add(child, "child");
    journal().clear();

    // Template and child have never been active, so neither they nor the copies have made an
    // entry.
    GameObject* inactive_copy = scene().instantiate(tpl);
    EXPECT_TRUE(journal().empty()) << "an inactive copy gets no calls";
    EXPECT_FALSE(inactive_copy->active_self());

    tpl->set_active(true);  // the template itself wakes up
    journal().clear();
    GameObject* copy = scene().instantiate(tpl);
    // The copies log under the template's labels, so the label is copied before awake runs. The
    // order is that of a batch: all awakes, then all enables.
    EXPECT_THAT(journal(), ElementsAre("tpl.awake", "child.awake", "tpl.enable", "child.enable"));
    EXPECT_TRUE(copy->active_in_hierarchy());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildrenDisableThenDestroy) {
    GameObject* a = scene().create_object("A");
    add(a, "a");
    GameObject* b = scene().create_object("B", a);
    add(b, "b");
    step();
    journal().clear();
    Ref<GameObject> ra = a, rb = b;
    scene().destroy(a);
    EXPECT_TRUE(ra) << "destruction waits for the end of the frame";
    step();
    // The whole subtree is disabled before anything in it is destroyed, parent first in both
    // passes.
    EXPECT_THAT(journal(), ElementsAre("a.disable", "b.disable", "a.destroy", "b.destroy"));
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(scene().find("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectAlive) {
    GameObject* a = scene().create_object("A");
    Recorder* r = add(a, "a");
    Ref<Recorder> ref = r;
    step();
    destroy(r);
    step();
    // Only the component goes; its object stays active and simply no longer finds it.
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->get_component<Recorder>(), nullptr);
    EXPECT_TRUE(a->active_in_hierarchy());
    EXPECT_THAT(journal(), ElementsAre("a.awake", "a.enable", "a.start", "a.disable", "a.destroy"));
}

TEST_F(LifecycleTest, DelayedDestructionEarliestWinsAndTwiceIsHarmless) {
    GameObject* a = scene().create_object("A");
    GameObject* b = scene().create_object("B");
    Ref<GameObject> ra = a, rb = b;
    destroy(a, 1.0f);
    // Of 1.0, 0.25 and 3.0 the shortest counts: a is still there at 0.2 s and gone at 0.3 s. The
    // later request for 3.0 does not push it back.
    destroy(a, 0.25f);
    destroy(a, 3.0f);
    destroy(b, 0.5f);
    destroy(b, 0.5f);
    advance(0.2);
    EXPECT_TRUE(ra);
    advance(0.1);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
    advance(0.3);
    EXPECT_FALSE(rb);
    // Destroying null does nothing. The cast says which kind of pointer is meant, as destroy is
    // used on components too.
    destroy(static_cast<GameObject*>(nullptr));
    step();

    // A destruction still waiting after others were carried out can still be brought forward,
    // and one queued behind it keeps its own time.
    GameObject* c = scene().create_object("C");
    GameObject* d = scene().create_object("D");
    GameObject* e = scene().create_object("E");
    Ref<GameObject> rc = c, rd = d, re = e;
    destroy(c, 0.1f);
    destroy(d, 5.0f);
    destroy(e, 2.0f);
    advance(0.2);
    EXPECT_FALSE(rc);
    // Replaces the 5 s wait, so d goes at the end of the next frame, while e keeps its 2 s.
    destroy(d, 0.0f);
    step();
    EXPECT_FALSE(rd);
    EXPECT_TRUE(re);
    // Together with the 0.2 s and the single frame before, this takes e past its 2 s.
    advance(2.0);
    EXPECT_FALSE(re);

    // A destruction asked for while others are carried out is carried out in its turn.
    GameObject* f = scene().create_object("F");
    GameObject* g = scene().create_object("G");
    Ref<GameObject> rf = f, rg = g;
    f->add_component<DestroysOnDestroy>()->other = g;
    destroy(f);
    step();
    EXPECT_FALSE(rf);
    // G was queued during f's destruction, so it is only required to be gone after one more frame.
    step();
    EXPECT_FALSE(rg);
}

// The destructions of a frame run in the order they were first asked for: one brought forward
// keeps its place, and so do those still waiting after earlier ones have been carried out.
TEST_F(LifecycleTest, DestructionsOfAFrameRunInTheOrderFirstAskedFor) {
    GameObject* a = scene().create_object("A");
    GameObject* b = scene().create_object("B");
    GameObject* c = scene().create_object("C");
    GameObject* d = scene().create_object("D");
    GameObject* e = scene().create_object("E");
    add(a, "a");
    add(b, "b");
    add(c, "c");
    add(d, "d");
    add(e, "e");
    step();
    journal().clear();
    destroy(c, 0.1f);
    destroy(a, 5.0f);
    destroy(b, 0.0f);
    destroy(e, 3.0f);
    destroy(d, 2.0f);
    destroy(a, 0.0f);
    step();
    EXPECT_THAT(journal(), ElementsAre("a.disable", "a.destroy", "b.disable", "b.destroy"));
    journal().clear();
    advance(0.2);
    EXPECT_THAT(journal(), ElementsAre("c.disable", "c.destroy"));
    journal().clear();
    destroy(d, 0.0f);
    destroy(e, 0.0f);
    step();
    EXPECT_THAT(journal(), ElementsAre("e.disable", "e.destroy", "d.disable", "d.destroy"));
}

// Slots of destroyed objects and components are handed out again at once; a Ref to what was
// destroyed stays null, and every Ref to what lives keeps naming it (thousands of objects, so that
// the reuse goes through more than one word of free slots).
TEST_F(LifecycleTest, RefsSurviveSlotReuseAfterDestructions) {
    constexpr int kCount = 5000;
    std::vector<GameObject*> objs;
    std::vector<Ref<GameObject>> refs;
    std::vector<Ref<Recorder>> comps;
    scene().begin_batch();
    for (int i = 0; i < kCount; ++i) {
        objs.push_back(scene().create_object("O"));
        comps.emplace_back(objs.back()->add_component<Recorder>());
        refs.emplace_back(objs.back());
    }
    scene().end_batch();
    for (int i = 0; i < kCount; i += 3) destroy(objs[i]);
    for (int i = 1; i < kCount; i += 7) destroy(objs[i]->get_component<Recorder>());
    step();
    std::vector<GameObject*> fresh;
    std::vector<Ref<GameObject>> fresh_refs;
    for (int i = 0; i < kCount; ++i) {
        fresh.push_back(scene().create_object("N"));
        fresh.back()->add_component<Recorder>();
        fresh_refs.emplace_back(fresh.back());
    }
    int wrong = 0;
    for (int i = 0; i < kCount; ++i) {
        const bool gone = i % 3 == 0;
        if (refs[i].get() != (gone ? nullptr : objs[i])) ++wrong;
        const bool comp_gone = gone || i % 7 == 1;
        if (comp_gone ? comps[i].get() != nullptr : comps[i].get() != objs[i]->get_component<Recorder>())
            ++wrong;
        if (fresh_refs[i].get() != fresh[i]) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsWhileTimeIsFrozen) {
    GameObject* a = scene().create_object("A");
    Ref<GameObject> ra = a;
    destroy(a, 0.5f);
    engine().set_time_scale(0);
    // Real time passes, but at scale zero none of it counts towards the 0.5 s delay.
    advance(2.0);
    EXPECT_TRUE(ra);
    engine().set_time_scale(1);
    advance(0.6);
    EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeToAnActiveObjectAwakesAtOnce) {
    GameObject* a = scene().create_object("A");
    step();
    add(a, "late");
    // Both calls ran when the batch in add() closed, without a frame in between.
    EXPECT_THAT(journal(), ElementsAre("late.awake", "late.enable"));
    step();
    EXPECT_THAT(journal(), ElementsAre("late.awake", "late.enable", "late.start"));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndReactivationOnlyReEnables) {
    GameObject* a = scene().create_object("A");
    GameObject* b = scene().create_object("B", a);
    add(b, "b");
    step();
    journal().clear();
    a->set_active(false);
    EXPECT_FALSE(b->active_in_hierarchy());
    // The object's own flag is separate from the parent's: b still counts as switched on, it just
    // is not active in the hierarchy.
    EXPECT_TRUE(b->active_self());
    b->set_active(false);  // no change in hierarchy, no calls
    // B has to be on again before its parent is, or the parent's activation would not enable it.
    b->set_active(true);
    a->set_active(true);
    EXPECT_THAT(journal(), ElementsAre("b.disable", "b.enable"));
}
