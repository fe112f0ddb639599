#include "Application.h"
#include "ProgramUnderTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as ctest does to learn them, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Whatever a test keeps goes to a folder of its own, never into the
    // records of the user who runs the tests.
    QTemporaryDir data;
    if (!data.isValid() || setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1) != 0)
        return 1;
    // The same application object as the program's, so that the tests see
    // its exception report and its activation rules.
    Application->Initialize(ProgramUnderTest());
    return RUN_ALL_TESTS();
}
