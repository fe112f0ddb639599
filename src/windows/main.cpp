#include "BMI.h"
#include "Identity.h"

int main()
{
    Application->Initialize(BmiProgram());
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
