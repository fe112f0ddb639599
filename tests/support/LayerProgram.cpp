#include "ProgramUnderTest.h"

// A program that is not the calculator, so that the layer is seen to work
// for any: another name, another id, and no typefaces of its own.
const TProgramInfo &ProgramUnderTest()
{
    static const TProgramInfo program = [] {
        TProgramInfo p;
        p.Name = "platform_tests";
        p.DesktopId = "org.example.PlatformTests";
        return p;
    }();
    return program;
}
