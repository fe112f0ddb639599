// A small form class that the loader and form tests build from definitions,
// and a definition that builds it.
#pragma once

#include "FormLoader.h"
#include "Forms.h"

class TTestForm : public TForm
{
public:
    TLabel *Label1 = nullptr;
    TButton *Button1 = nullptr;
    int clicks = 0;

    TTestForm() : TForm(nullptr) {}
    void Click(TObject *) { ++clicks; }
    // Ties the names used in a definition to this form's members: Label1 and Button1 to the
    // pointers, which start null, and Click to the method that counts presses in clicks. A
    // definition passed here can refer to these names.
    void Load(const String &source)
    {
        TFormLoader::Load(*this, "TEST", "TTestForm", source,
                          {Field("Label1", Label1), Field("Button1", Button1), Handler("Click", &TTestForm::Click)});
    }
};

// The numbers on the right count the lines of the text from 1; a line put in or taken out shifts
// all those after it.
inline const char *const kGoodForm =
    "object Test: TTestForm\n"          // 1
    "  Width = 200\n"                   // 2
    "  Height = 100\n"                  // 3
    "  object Label1: TLabel\n"         // 4
    "    Caption = 'x'\n"               // 5
    "  end\n"                           // 6
    "  object Button1: TButton\n"       // 7
    "    OnClick = Click\n"             // 8
    "  end\n"                           // 9
    "end\n";                            // 10
