#pragma once
// Everything a game component needs from the engine core.

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/reflection.h"
#include "platform/routine.h"
#include "platform/scene.h"
