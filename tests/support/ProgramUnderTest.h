// The program a test executable starts the layer for: the layer's tests
// describe one of their own, the program's tests the program itself.
#pragma once

#include "ProgramInfo.h"

const TProgramInfo &ProgramUnderTest();
