// The guess of what a file's columns hold. A name is compared without its
// case, blanks, underscores and hyphens; a unit after it, in parentheses
// or written on, is read apart: kilograms and centimetres are the
// program's own, and pounds or inches make the column one to refuse.
#include "RecordsMapping.h"

#include "RecordsColumns.h"

#include <algorithm>
#include <iterator>

namespace {

// ImportRoleName dereferences its search of this table without checking it, so each TImportRole
// needs a row here.
const struct TRoleNames
{
    TImportRole Role;
    const char *Shown;
    // A name spelled with a capital, blank, underscore or hyphen would never match, since
    // compared() strips these from the header's side.
    std::vector<const char *> Names; // as compared, lower case and nothing between words
    std::vector<const char *> Units; // the units it may name
} kRoles[] = {
    {TImportRole::Skip, "略過", {}, {}},
    {TImportRole::Date, "日期", {"date", "datetime", "time", "timestamp", "measured", "日期", "日期時間", "時間"}, {}},
    {TImportRole::Height, "身高", {"height", "stature", "身高"}, {"cm", "公分"}},
    {TImportRole::Weight, "體重", {"weight", "bodyweight", "體重"}, {"kg", "kgs", "公斤"}},
    {TImportRole::Waist, "腰圍", {"waist", "waistcircumference", "腰圍"}, {"cm", "公分"}},
    {TImportRole::Age, "年齡", {"age", "年齡"}, {"歲"}},
    {TImportRole::Months, "月數", {"months", "月數"}, {}},
    {TImportRole::Sex, "性別", {"sex", "gender", "性別"}, {}},
};

const char *const kImperialUnits[] = {"lb", "lbs", "pound", "pounds", "磅", "in", "inch", "inches", "吋", "英吋",
                                      "ft", "feet", "st", "stone", "stones", "oz"};

// name lower-cased, full-width parentheses and brackets as parentheses, and
// without blanks, underscores or hyphens.
String compared(const String &name)
{
    String key;
    const String text = TrimBlanks(name);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // 「（」 and 「）」 are EF BC 88 and EF BC 89.
        if (c == '\xEF' && at + 2 < text.size() && text[at + 1] == '\xBC' &&
            (text[at + 2] == '\x88' || text[at + 2] == '\x89')) {
            key += text[at + 2] == '\x88' ? '(' : ')';
            at += 2;
        } else if (c == '[' || c == ']') {
            key += c == '[' ? '(' : ')';
        } else if (c != ' ' && c != '\t' && c != '_' && c != '-') {
            // Only ASCII letters are folded; the bytes of a Chinese character are all above that
            // range and pass through unchanged.
            key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    }
    return key;
}

// The quantity a compared name is, with the unit after it: "weight(kg)"
// and "weightkg" are {weight, kg}.
struct TNamed
{
    const TRoleNames *Role = nullptr;
    String Unit;
};
// The longest name that begins key wins: "datetime" also begins with "date", which would leave
// "time" as a unit and lose the column. Role stays null when no name fits.
TNamed named(const String &key)
{
    TNamed best;
    std::size_t longest = 0;
    for (const TRoleNames &role : kRoles)
        for (const String name : role.Names)
            if (key.compare(0, name.size(), name) == 0 && name.size() > longest) {
                String unit = key.substr(name.size());
                // Empty parentheses leave an empty unit, which counts as none given.
                if (unit.size() >= 2 && unit.front() == '(' && unit.back() == ')')
                    unit = unit.substr(1, unit.size() - 2);
                best = {&role, unit};
                longest = name.size();
            }
    return best;
}

bool isImperial(const String &unit)
{
    return std::find(std::begin(kImperialUnits), std::end(kImperialUnits), unit) != std::end(kImperialUnits);
}

} // namespace

String ImportRoleName(TImportRole role)
{
    return std::find_if(std::begin(kRoles), std::end(kRoles), [role](const TRoleNames &r) { return r.Role == role; })
        ->Shown;
}

std::vector<TImportRole> GuessRoles(const std::vector<String> &header)
{
    std::vector<TImportRole> roles;
    for (const String &name : header) {
        TImportRole role = TImportRole::Skip;
        const TNamed found = named(compared(name));
        // An imperial unit still fits, so "Weight (lb)" keeps its role and NamesImperialUnit can
        // have it refused, not silently skipped. Any other unknown remainder, as "max" in
        // "agemax", makes the column Skip.
        const bool unitFits = found.Role && (found.Unit.empty() || isImperial(found.Unit) ||
                                             std::find(found.Role->Units.begin(), found.Role->Units.end(),
                                                       found.Unit) != found.Role->Units.end());
        // The program's own names come first, and one that maps to Skip stays Skip without trying
        // the guess.
        if (const std::optional<TCsvColumn> own = CsvColumnNamed(name)) {
            // Indexed by the number of the TCsvColumn, so the entries must follow that enum's
            // order and grow with it.
            const TImportRole ownRoles[] = {TImportRole::Skip,  TImportRole::Date,   TImportRole::Height,
                                            TImportRole::Weight, TImportRole::Skip, TImportRole::Skip,
                                            TImportRole::Skip,  TImportRole::Age,    TImportRole::Months,
                                            TImportRole::Sex,   TImportRole::Waist};
            role = ownRoles[std::size_t(*own)];
        } else if (unitFits) {
            role = found.Role->Role;
        }
        // The first column of a role keeps it: "date, time" gives Date, then Skip. ParseRecordsCsv
        // relies on this Skip to report a repeated column.
        if (role != TImportRole::Skip && std::find(roles.begin(), roles.end(), role) != roles.end())
            role = TImportRole::Skip;
        roles.push_back(role);
    }
    return roles;
}

bool IsOwnHeader(const std::vector<String> &header)
{
    // Nameless columns pass, and so does an empty header.
    return std::all_of(header.begin(), header.end(), [](const String &name) {
        return TrimBlanks(name).empty() || CsvColumnNamed(name).has_value();
    });
}

bool NamesImperialUnit(const String &name)
{
    const TNamed found = named(compared(name));
    return found.Role && isImperial(found.Unit);
}

bool IsLostName(const String &name)
{
    const String text = TrimBlanks(name);
    return !text.empty() && text.find_first_not_of("? ") == String::npos;
}

// One digit per column, the role's number: Date, Skip, Weight is "103". Renumbering TImportRole
// would change what remembered texts mean.
String MappingText(const std::vector<TImportRole> &roles)
{
    String text;
    for (const TImportRole role : roles)
        text += char('0' + int(role));
    return text;
}

std::optional<std::vector<TImportRole>> MappingFromText(const String &text, std::size_t columnCount)
{
    if (text.size() != columnCount)
        return std::nullopt;
    std::vector<TImportRole> roles;
    for (const char c : text) {
        // Sex is the bound because it is the last role; one added after it would be refused here
        // until the bound moves. Repeated roles are not checked.
        if (c < '0' || c > '0' + int(TImportRole::Sex))
            return std::nullopt;
        roles.push_back(TImportRole(c - '0'));
    }
    return roles;
}

String HeaderKey(const std::vector<String> &header)
{
    String key;
    // The mark after each name keeps {"ab", "c"} and {"a", "bc"} apart. Case and inner blanks stay
    // in the key, so "Weight" and "weight" are remembered separately.
    for (const String &name : header)
        key += TrimBlanks(name) + '\x1F';
    return key;
}
