// What the layer is told of the program it runs: its name and desktop id,
// the typefaces that stand in for those its form definitions name, and how
// to check that its script can be shown. The layer itself holds no word of
// any one program.
#pragma once

#include "SysUtils.h"

#include <map>
#include <vector>

struct TProgramInfo
{
    // Begins the layer's own sentences on standard error, and titles the
    // application when the program file cannot be found.
    String Name;
    // The desktop entry's id, "org.example.Program", by which docks and task
    // lists tie the running windows to the entry.
    String DesktopId;
    // The installed typefaces that stand in for a face the form definitions
    // name, in order of preference.
    std::map<String, std::vector<String>> FontSubstitutes;
    // The typefaces after any face, for the characters it lacks: those of
    // the program's script first, so that a character shared with another
    // script takes this one's shape.
    std::vector<String> FontFallbacks;
    // A few characters of the program's script. When no installed font can
    // show them, standard error says so once, with the advice given here.
    String ScriptSample;
    String NoFontAdvice;
};
