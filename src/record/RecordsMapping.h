// Which column of an imported file holds what: a guess from the header's
// names, the program's own and those that scale apps and spreadsheets
// write (date, dateTime, Weight (kg), waist …), and the choice the user
// makes in the import's mapping step, as text that the record remembers
// for a header seen before.
#pragma once

#include "SysUtils.h"

#include <optional>
#include <vector>

// What a column holds. The mapping step offers the first five; the
// program's own export also has the last three.
enum class TImportRole { Skip, Date, Height, Weight, Waist, Age, Months, Sex };

// A role's name as the header and the mapping step say it: 日期, 身高 …, 略過.
String ImportRoleName(TImportRole role);

// The role that each name of header gives, in its order; Skip for a name
// not known, and for the second of two columns of one role.
std::vector<TImportRole> GuessRoles(const std::vector<String> &header);
// Whether every column of header that has a name is one the program's own
// export writes, so that the import needs no mapping step.
bool IsOwnHeader(const std::vector<String> &header);

// Whether name says its figures are in pounds, inches, feet or stones,
// which the import refuses by name rather than read as kilograms and
// centimetres.
bool NamesImperialUnit(const String &name);
// Whether name is what a spreadsheet writes for a Chinese name saved in an
// encoding without its characters: question marks alone.
bool IsLostName(const String &name);

// roles as text to remember, and back; nullopt for text that is not
// roles of columnCount columns.
String MappingText(const std::vector<TImportRole> &roles);
std::optional<std::vector<TImportRole>> MappingFromText(const String &text, std::size_t columnCount);
// The header as the key its mapping is remembered by.
String HeaderKey(const std::vector<String> &header);
