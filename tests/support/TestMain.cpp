#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as ctest does to learn them, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The same application object as the program's, so that the tests see
    // its exception report and its activation rules.
    Application->Initialize();
    return RUN_ALL_TESTS();
}
