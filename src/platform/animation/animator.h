#pragma once
// Animation state machines. Nothing is posed or drawn: an animator holds which state of its
// controller is playing and for how long, evaluates the controller's transitions against its
// parameters, and fires the states' events as their times pass.
//
// A controller file:
//
//     { "type": "AnimatorController", "name": "Zombie",
//       "parameters": [ { "name": "Walk", "type": "bool", "default": false },
//                       { "name": "AttackIndex", "type": "int" },
//                       { "name": "Blend", "type": "float", "default": 0.5 },
//                       { "name": "Hit", "type": "trigger" } ],
//       "default_state": "Idle",
//       "states": [ { "name": "Idle", "length": 2, "loop": true },
//                   { "name": "Attack", "length": 1.2, "speed": 1,
//                     "events": [ { "time": 0.6, "method": "ZombieAttack" },
//                                 { "time": 1.2, "method": "Say", "argument": "done" } ] } ],
//       "transitions": [ { "from": "Idle", "to": "Attack",
//                          "conditions": [ { "parameter": "Hit" } ] },
//                        { "from": "Attack", "to": "Idle", "exit_time": 1 },
//                        { "any_state": true, "to": "Idle",
//                          "conditions": [ { "parameter": "AttackIndex", "mode": "greater", "value": 3 } ] }
//                          ] }
//
// Parameters: bool, int, float, trigger; "default" is optional (false / 0 / 0 / unset).
// States: "length" in seconds (default 1, must be > 0), "loop" (default false), "speed" (default
// 1, >= 0), "events" at times within 0..length; "argument" is optional (bool, number or text).
// Transitions go from one state ("from") or from any state ("any_state": true) and are instant.
// Conditions: "mode" is "equals" / "not_equals" for bools (value default true), "equals",
// "not_equals", "greater", "less" for ints and floats, "set" for triggers (the default for a
// trigger). "exit_time" is a normalized time of the source state: the transition waits for it;
// on a looping state an exit time below 1 comes round once per loop.
//
// Per frame (frame step 8, scaled time), an animator first advances its state, firing the events
// whose times the state's clock passes, then takes at most one transition: any-state transitions
// first, then those of the current state, each list in file order. Triggers a transition tests are
// consumed when it is taken. An any-state transition does not restart its own target unless it
// says "can_transition_to_self": true.

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/scene.h"
#include "platform/data/assets.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
std::string_view animator_parameter_type_name(AnimatorParameterType t);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool default_bool = false;  // also a trigger's initial state (always unset)
    int default_int = 0;
    float default_float = 0;
};

struct AnimationEvent {
    float time = 0;  // seconds into the state, 0..length
    std::string method;
    MethodArg argument;
};

struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // sorted by time, file order among equal times
};

enum class AnimatorConditionMode { Equals, NotEquals, Greater, Less, TriggerSet };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::Equals;
    bool bool_value = true;
    int int_value = 0;
    float float_value = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exit_time;
    bool can_transition_to_self = false;
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kAssetType = "AnimatorController";
    const char* asset_type() const override { return kAssetType; }

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int default_state = 0;

    int find_parameter(std::string_view name) const;  // -1 when absent
    int find_state(std::string_view name) const;      // -1 when absent
};

// Reads a controller file's JSON; null with `error` ("states[1].events[0]: time 3 is beyond the
// state's length 2") on bad input.
std::shared_ptr<AnimatorController> parse_animator_controller(const Json& j, std::string& error);

class Animator final : public Component {
public:
    static void reflect(TypeBuilder<Animator>& t);

    // ---- controller ---------------------------------------------------------------------------------
    const AssetRef<AnimatorController>& controller() const { return controller_; }
    // Swapping the controller restarts the animator at the new controller's default state with
    // its default parameters (also while the animator is switched off).
    void set_controller(AssetRef<AnimatorController> controller);

    // Playback speed multiplier (>= 0, finite); 0 freezes the animator, events included.
    float speed() const { return speed_; }
    void set_speed(float speed);

    // ---- parameters ---------------------------------------------------------------------------------
    // While the animator is switched off or its object inactive, writes are ignored and reads
    // return the controller's defaults. An unknown name or a parameter of another type logs one
    // error (once per name) and changes nothing; reads return false / 0 then.
    bool get_bool(std::string_view name) const;  // also reads whether a trigger is set
    void set_bool(std::string_view name, bool value);
    int get_integer(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    float get_float(std::string_view name) const;
    void set_float(std::string_view name, float value);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool has_parameter(std::string_view name) const;

    // ---- states ---------------------------------------------------------------------------------------
    // Switches to the named state at once, at `normalized_time` × its length; the state's events
    // from there on fire as it advances. There is one layer: `layer` is -1 (find it) or 0.
    void play(std::string_view state, int layer = -1, float normalized_time = 0);
    // "" without a controller; the default state while switched off.
    std::string current_state_name() const;
    bool is_in_state(std::string_view state) const;
    // Time in the current state over its length; it keeps growing past 1 (and counts loops).
    float normalized_time() const;
    // Seconds of state time since the state was entered (or from where `play` put it).
    float state_time() const;

    // ---- engine hooks -------------------------------------------------------------------------------
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    // Frame step 8: advances by `scaled_dt` × speed and fires events, then takes a transition.
    void advance(float scaled_dt);

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
    };

    void ensure_runtime() const;
    void restart() const;
    // Index of the parameter `name` of type `type` (Bool also accepts a trigger for reads), or -1
    // after logging why not.
    int lookup(std::string_view name, AnimatorParameterType type, const char* call, bool allow_trigger) const;
    void report(const std::string& key, const std::string& message) const;
    void enter_state(int index, double time);
    void fire_events(double prev, double cur, bool inclusive_start);
    bool dispatch(const AnimatorState& state, const AnimationEvent& e);
    bool condition_holds(const AnimatorCondition& c) const;
    bool exit_time_reached(const AnimatorTransition& t) const;
    void take_transition();

    AssetRef<AnimatorController> controller_;
    float speed_ = 1;

    // Run-time state, rebuilt whenever the controller changes or the animator is switched off.
    mutable const AnimatorController* runtime_for_ = nullptr;
    mutable std::vector<Value> values_;
    mutable int state_ = 0;
    mutable double time_ = 0;                // state time in seconds (grows past the length)
    mutable double prev_time_ = 0;           // state time before the last advance
    mutable bool fresh_ = true;              // nothing of the state has played yet
    mutable bool window_inclusive_ = false;  // the last advance started the state
    mutable uint64_t epoch_ = 0;             // bumped on every state change, for re-entrant event handlers
    mutable std::set<std::string> reported_;
};

// Advances the scene's live animators in frame step 8. Animators register themselves while
// they are switched on.
class AnimatorSystem : public SceneSystem {
public:
    explicit AnimatorSystem(Scene&) {}
    int order() const override { return 10; }
    void advance(float scaled_dt, float real_dt) override;
    void add(Animator* a) { animators_.add(a); }
    void remove(Animator* a) { animators_.remove(a); }

private:
    ComponentList<Animator> animators_;
};

}  // namespace fps
