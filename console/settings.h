// The settings of every layer, which the configuration file and the setting commands change. The
// globals themselves are defined in settings.cpp, in the order the process constructs them.
#pragma once

#include "analysis/configuration.h"
#include "analysis/settings.h"
#include "engine/input.h"
#include "engine/rng.h"
#include "engine/settings.h"
