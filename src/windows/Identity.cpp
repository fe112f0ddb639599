#include "Identity.h"

const TProgramInfo &BmiProgram()
{
    // Traditional Chinese typefaces first, so that a character shared with
    // Simplified or Japanese text keeps its Traditional shape. Kai is the
    // brush style the window's decorative typefaces ask for; Ming is what a
    // plain face falls back to for Han text. The colour emoji font comes
    // last: Qt draws an emoji that a font found by its own fallback gives in
    // one colour, and an emoji in a name is meant to look as it does
    // everywhere else.
    static const TProgramInfo program = [] {
        TProgramInfo p;
        p.Name = "BMI";
        p.DesktopId = BMI_APP_ID;
        const std::vector<String> kai = {"AR PL UKai TW"};
        p.FontSubstitutes = {{"華康竹風體W4", kai}, {"華康寶風體W4", kai}};
        p.FontFallbacks = {"AR PL UMing TW", "AR PL UKai TW", "Noto Sans CJK TC", "Noto Color Emoji"};
        p.ScriptSample = "身體質量指數";
        p.NoFontAdvice = "no font for Traditional Chinese is installed, so its texts show as boxes; install the "
                         "package fonts-arphic-uming (or fonts-noto-cjk).";
        return p;
    }();
    return program;
}
