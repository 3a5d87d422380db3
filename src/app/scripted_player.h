#pragma once
// The scripted player: session-script steps that play the player rig the way a person would,
// only through the game's own inputs (virtual keys, mouse buttons, the look and movement axes).
// It reads the scene to decide what to press, and never writes a game field.
//
// Steps (see docs/session-scripts.md, "Scripted player"): aim_at, fire, reload, aim, crouch,
// sprint, swap_weapon, walk_to, look, fight (the story soldiers), and in the zombie mode
// pick_weapon, man_post, throw_grenade, stab and fight_waves. They live in
// src/app/scripted_player/ and are registered with the session runner when the program starts.

#include "app/session_runner.h"

#include <string_view>

namespace fps {

// The handler of one scripted-player step kind; empty for a kind that is not one of them.
StepHandler scripted_player_step(std::string_view kind);

}  // namespace fps
