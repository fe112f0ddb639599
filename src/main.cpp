/*
 * Creates Form1, then hands control to Run; its return ends the program.
 */
#include "BMI.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
