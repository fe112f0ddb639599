// What the platform layer is told of this program when it starts: its name
// and desktop id, the typefaces that stand in for those its windows were
// designed with, and how to tell that Traditional Chinese can be shown.
#pragma once

#include "ProgramInfo.h"

const TProgramInfo &BmiProgram();
