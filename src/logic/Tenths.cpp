#include "Tenths.h"

#include "Characters.h"

#include <cstdlib>

namespace {

// Eight whole digits and a tenth fit an int with room to spare for the
// tenth rounded up.
constexpr std::size_t kMostWholeDigits = 8;

bool allDigits(const String &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == String::npos;
}

} // namespace

String TenthsText(int tenths)
{
    const long long magnitude = std::llabs(static_cast<long long>(tenths));
    const String whole = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
    return magnitude % 10 ? whole + "." + std::to_string(magnitude % 10) : whole;
}

TTenthsEntry ReadTenths(const String &text)
{
    const String entry = TrimBlanks(text);
    if (const char32_t hidden = FirstHidden(entry))
        return {{}, false, TTenthsProblem::Hidden, hidden};
    if (entry.empty())
        return {{}, false, TTenthsProblem::Empty, 0};
    const std::size_t point = entry.find('.');
    String whole = entry.substr(0, point);
    const String decimals = point == String::npos ? String() : entry.substr(point + 1);
    if (!allDigits(whole) || (point != String::npos && !allDigits(decimals)))
        return {{}, false, TTenthsProblem::NotNumber, 0};
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (whole.size() > kMostWholeDigits)
        return {{}, false, TTenthsProblem::TooLarge, 0};
    int tenths = std::stoi(whole) * 10 + (decimals.empty() ? 0 : decimals[0] - '0');
    // Without a sign, half away from zero is half up: only the second
    // decimal decides, and any digit after the first makes it rounded.
    const bool rounded = decimals.size() > 1 && decimals.find_first_not_of('0', 1) != String::npos;
    if (decimals.size() > 1 && decimals[1] >= '5')
        ++tenths;
    return {tenths, rounded, TTenthsProblem::None, 0};
}
