#include "BMI.h"
#include "ClassAssessment.h"
#include "Identity.h"

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
    // A class is assessed from the command line without a display: the
    // toolkit is never started for it.
    if (argc >= 2 && std::strcmp(argv[1], "--assess") == 0)
        return AssessCommand(std::vector<String>(argv + 2, argv + argc), std::cerr);
    Application->Initialize(BmiProgram());
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
