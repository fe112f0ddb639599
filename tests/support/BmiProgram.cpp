/*
 * Hands TestMain the program's own description to initialise the application with.
 */
#include "Identity.h"
#include "ProgramUnderTest.h"

const TProgramInfo &ProgramUnderTest()
{
    return BmiProgram();
}
