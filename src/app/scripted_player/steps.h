#pragma once
// The scripted player's steps, one handler per step kind. Each file of this folder holds the
// steps of one kind of play (see docs/architecture.md, "Where a new scripted-player step goes");
// step_table.cpp names them for the session runner.

#include "app/session_runner.h"

namespace fps::scripted {

// look_steps.cpp: turning the look.
StepResult aim_at(StepContext& c);
StepResult look(StepContext& c);

// gun_steps.cpp: the gun in hand (or the manned post's).
StepResult fire(StepContext& c);
StepResult reload(StepContext& c);
StepResult aim(StepContext& c);
StepResult crouch(StepContext& c);

// move_steps.cpp: moving on foot.
StepResult sprint(StepContext& c);
StepResult walk_to(StepContext& c);

// weapon_steps.cpp: changing what is in hand, the gun post, the grenade and knife hands.
StepResult swap_weapon(StepContext& c);
StepResult pick_weapon(StepContext& c);
StepResult man_post(StepContext& c);
StepResult throw_grenade(StepContext& c);
StepResult stab(StepContext& c);

// wave_fight.cpp: a whole run of the zombie mode.
StepResult fight_waves(StepContext& c);

// story_fight.cpp: a fight against the story soldiers.
StepResult fight(StepContext& c);

// drive_steps.cpp: driving the tank.
StepResult drive_to(StepContext& c);

// follow.cpp: walking after a friend who leads the way.
StepResult follow(StepContext& c);

}  // namespace fps::scripted
