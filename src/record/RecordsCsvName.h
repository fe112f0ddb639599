// The name the CSV export suggests for its file, made from the person's
// name and the day, fit to be a file name on this system and on the others
// that the file may be copied to.
#pragma once

#include "Dates.h"

// 「陳小美-BMI紀錄-2026-12-16.csv」: the name with its blanks around taken
// off and no leading dot (which would hide the file); every character that
// a file name on Linux, Windows or macOS cannot hold (/ \ : * ? " < > |),
// every control character and every character that would turn the name's
// direction or lines around, shown as "_"; the name cut at a character's
// boundary so that the whole is at most 255 bytes, the most a file name
// may be. A name that leaves nothing gives 「BMI紀錄-2026-12-16.csv」.
String ExportFileName(const String &name, const TDate &today);
