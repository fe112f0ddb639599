#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The same application object as the program's, so that the tests see
    // its exception report and its activation rules.
    Application->Initialize();
    return RUN_ALL_TESTS();
}
