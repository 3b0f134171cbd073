#pragma once
// Every action kind the screens use, in one include.
#include "engine/action.h"
#include "engine/action_composite.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/animate.h"
#include "engine/progress_actions.h"
