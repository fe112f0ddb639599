// Builds the window twenty times, after five builds that warm the font
// database and the style, with callgrind's instrumentation on only around
// the measured builds:
//   valgrind --tool=callgrind --instr-atstart=no build-bench/bench/profile_window [hand]
// "hand" profiles the window built by hand in plain Qt instead.
#include "BMI.h"
#include "HandBuilt.h"
#include "Identity.h"

#include <QWidget>

#include <valgrind/callgrind.h>

#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(BmiProgram());
    const bool byHand = argc > 1 && std::strcmp(argv[1], "hand") == 0;
    auto build = [byHand] {
        if (byHand)
            std::unique_ptr<QWidget> window(BuildWindowByHand());
        else
            TForm1 form(nullptr);
    };
    for (int i = 0; i < 5; ++i)
        build();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < 20; ++i)
        build();
    CALLGRIND_STOP_INSTRUMENTATION;
    return 0;
}
