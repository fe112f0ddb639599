// The CSV export's suggested file name, from the person's name and the day.
#include "RecordsCsvName.h"

#include "RecordsText.h"

#include <vector>

namespace {

// The most bytes a file name may have on Linux's file systems, and on
// others' in characters.
constexpr std::size_t kMostBytes = 255;

// Blanks that a name may begin or end with unseen: white space, the
// no-break space and the ideographic space of Chinese text.
bool isBlank(char32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x00A0 || c == 0x3000;
}

// What a file name cannot hold on some system (the slash on every one,
// the rest on Windows), or what would hide in it or turn it around.
bool unfit(char32_t c)
{
    return (c < 0x80 && String("/\\:*?\"<>|").find(char(c)) != String::npos) || IsHiddenCharacter(c);
}

} // namespace

String ExportFileName(const String &name, const TDate &today)
{
    // The name's characters, each as it goes into the file name.
    struct TPiece
    {
        String Text;
        bool Blank;
    };
    std::vector<TPiece> pieces;
    for (std::size_t at = 0; at < name.size();) {
        const TCodePoint c = CodePointAt(name, at);
        // A byte that is no character of UTF-8 cannot be shown either.
        const std::size_t length = c.Length ? c.Length : 1;
        const bool fit = c.Length && !unfit(c.Value);
        // Blanks and dots at the start are dropped before anything else.
        if (!pieces.empty() || !(c.Length && (isBlank(c.Value) || c.Value == '.')))
            pieces.push_back({fit ? name.substr(at, length) : String("_"), c.Length && isBlank(c.Value)});
        at += length;
    }
    const String suffix = "BMI紀錄-" + DateText(today) + ".csv";
    // As many characters as fit beside the suffix and its dash, then
    // without the blanks at their end, the name's own or where it was cut.
    std::size_t count = 0;
    for (std::size_t bytes = 0; count < pieces.size(); ++count) {
        bytes += pieces[count].Text.size();
        if (bytes + 1 + suffix.size() > kMostBytes)
            break;
    }
    while (count > 0 && pieces[count - 1].Blank)
        --count;
    String kept;
    for (std::size_t i = 0; i < count; ++i)
        kept += pieces[i].Text;
    return kept.empty() ? suffix : kept + "-" + suffix;
}
