// The date and time of an imported result, in the forms that the program,
// scale apps and spreadsheets on a Traditional Chinese desktop write: the
// ISO form (2025-01-05, with a time after a space or a "T"), and the
// desktop's year-first form with slashes (2025/1/5, 2025/01/05), its time
// HH:MM or HH:MM:SS, on the 24-hour clock or after 上午 or 下午. A date whose
// year is not first (5/1/2025, 1/5/25) could be day-first or month-first
// and is refused as ambiguous rather than guessed.
#pragma once

#include "Dates.h"

enum class TTakenAtFault {
    None,
    NotADate,  // no form above, or a day the calendar lacks
    Ambiguous, // a date whose year is not first
    NotATime,  // a date followed by something that is not a time
};

struct TTakenAt
{
    TTakenAtFault Fault = TTakenAtFault::None;
    TDate Day;
    String Time;       // "HH:MM:SS"; "00:00:00" for a date alone
    bool Timed = false; // whether the text gave a time of day
};

// The forms accepted, for a message that names them.
extern const char *const kTakenAtForms;

// text, with no blanks around it, read as one of the forms above.
TTakenAt ReadTakenAt(const String &text);
// "HH:MM" or "HH:MM:SS" on the 24-hour clock (the hour may have one digit)
// as "HH:MM:SS"; nullopt for any other text.
std::optional<String> ReadTimeOfDay(const String &text);
