#pragma once

#include "cli/NoScreen.h"

// Benchmarks meet no box and no dialog: every box is answered OK, every dialog cancelled.
using SilentPlatform = NoScreen;
