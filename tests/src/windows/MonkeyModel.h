// The monkey test's model of the main window: what the result panel must
// show and which message an analysis must open for given entries, restated
// from the rules in whole numbers rather than taken from the program's code.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace MonkeyModel {

enum class Sex { None, Male, Female };

// A standard: the edges between its categories in hundredths of the index,
// from the lightest category up, and the categories' names. The edges are
// whole hundredths, so a truncated figure reaches an edge exactly when the
// index itself does: the figure shown decides the category.
struct Standard
{
    std::vector<long long> edges;
    QStringList names;
};

// In both standards the second category is the healthy one.
constexpr int kNormalBand = 1;

// Taiwan's adult bands, from "too light" to "severely obese".
extern const Standard kAdults;

// The index times 100, truncated toward zero: weight / (height / 100)^2 * 100
// is 1,000,000 weight / height^2. For positive 32-bit entries the numerator
// stays below 2^52 and height^2 below 2^62, so 64 bits hold both.
long long Hundredths(long long heightCm, long long weightKg);

// Taiwan's table for children and adolescents, read from the project's copy
// of it: for each sex and each age from 2 to 17.5 in half years, the edges
// where 正常範圍, 過重 and 肥胖 begin. An unreadable file leaves it empty,
// which the test reports before it starts.
const std::map<std::pair<Sex, int>, std::vector<long long>> &ChildRows();

// The standard that an age in completed half years and a sex call for: the
// adult one with no age or from 18 on, a row of the children's table from 2
// to under 18 with a sex chosen, and none otherwise.
std::optional<Standard> StandardFor(std::optional<int> halfYears, Sex sex);

// The lightest whole weight whose figure reaches an edge at this height.
int LightestReaching(int heightCm, long long edge);

// The weights in the healthy category at a height, in tenths of a
// kilogram: from the lightest tenth that reaches its lower edge to the last
// one short of its upper edge.
std::pair<int, int> HealthyRange(const Standard &standard, int heightCm);

// The entries as the window holds them when 「分析」 runs.
struct Entries
{
    QString height;
    QString weight;
    QString years;
    QString months;
    QString waist;
    Sex sex = Sex::None;
};

// An optional entry read: not given when empty but for blanks, else a
// whole number of at most nine ASCII digits, blanks around it ignored, in
// its range; anything else (signs, points, full-width digits) is unreadable.
struct Optional
{
    bool readable = true;
    std::optional<int> value;
    // A tab left inside once the blanks around the entry are taken off: the
    // panel names it as the hidden character that made the entry unreadable.
    bool tab = false;
};

Optional ReadOptional(const QString &text, int lowest, int highest);

// The age in completed half years, when it is given: 7 years 5 months is
// 14, 7 years 6 months 15.
std::optional<int> HalfYears(const Optional &years, const Optional &months);

// What the result panel shows: the figure, the band picture, the result
// box's text and the notes under the figure.
struct Panel
{
    bool figureShown = false;
    QString figure;
    bool pictureShown = false;
    QString text;
    bool notesShown = false;
    QString notes;

    friend bool operator==(const Panel &a, const Panel &b)
    {
        return a.figureShown == b.figureShown && (!a.figureShown || a.figure == b.figure)
               && a.pictureShown == b.pictureShown && a.text == b.text && a.notesShown == b.notesShown
               && (!a.notesShown || a.notes == b.notes);
    }
};

std::ostream &operator<<(std::ostream &out, const Panel &panel);

// How a result was judged, for the run's summary.
enum class Judged { Adult, Child, NoStandard, Problem };

// The outcome of an analysis.
struct Outcome
{
    enum Kind { Result, Refusal, EnterValues, ConversionFailed } kind = Result;
    QString message; // the text of the one dialog it opens, or empty for none
    bool critical = false;
    Panel panel;
    std::optional<double> index; // the new BMIValue
    Judged judged = Judged::NoStandard;
};

// What an analysis of the entries must do: the message it opens, the panel it
// leaves and the index it keeps.
Outcome Predict(const Entries &entries);

// A message box shows its text whole, or, when even wrapped it would not
// fit the screen, its start and end around an ellipsis that stands for the
// middle. On the test's 1280x1024 screen a box takes up to half the width
// and two thirds of the height, and any text of a thousand characters fits.
bool ShowsMessage(const QString &shown, const QString &message);

} // namespace MonkeyModel
