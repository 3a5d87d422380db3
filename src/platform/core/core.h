#pragma once
// Everything a game component needs from the engine core.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
