// A seeded stream of random user events against the program's main window,
// created and run as the program runs it: clicks anywhere, Tab, Enter,
// Space, arrow keys, Esc, typing of every kind of text into every entry,
// long pastes, presses through accessibility, a sex chosen in each of a
// user's ways, entries on the edges of the rules, and random answers to
// every dialog, with presses and a close request on the blocked window in
// between.
//
// The monkey keeps a model of what the window must show, computed here from
// the rules rather than taken from the program's code. After every event it
// checks BMIValue (the index of the last pair of entries that were both
// positive when "分析" ran), the result panel (the figure truncated to
// hundredths; the standard that the age and sex call for, adults' or a row
// of the children's table, with the category and its range, the healthy
// weight for the height and the distance from it; the request to check
// implausible entries, the refusal of negative ones, the line on an
// unreadable age, month or waist, the lines for the under-twos and for a
// child without a sex; the notes on the age and the waist; and a cleared
// panel after a failure, an edit or a change of sex), and that each
// analysis opened exactly the message its entries call for, with its exact
// text. Outside an analysis only the greeting may open dialogs, and the
// name it confirms is the one that was entered.
//
// Near the end of its events the run ends for good, in one of the ways the
// program can end: 「結束程式」 clicked, pressed through accessibility or from
// the keyboard, the window closed, or, inside the message of an analysis,
// Application->Terminate(), a quit request or a termination signal. Then
// Application->Run() must have returned with no dialog open, none opened
// after the end began, the windows destroyed and BMIValue as the model says.
//
// BMI_MONKEY_SEED repeats a run; BMI_MONKEY_EVENTS sets its length.
#include "BMI.h"

#include "Modal.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::uint64_t envNumber(const char *name, std::uint64_t fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

const QStringList kTokens = {
    "0", "1", "7", "42", "170", "65", "-", "+", " ", "$", "0x", "x", "FF", "１７０", "體重", "%s%n%x",
    "<b>x</b>", "2147483648", "-2147483648", ".", "\t", "ｘ", QString::fromUcs4(U"𠀀"),
};

// ---------------------------------------------------------------------------
// The rules of the result panel, restated from what the window is meant to
// show. Everything is decided in whole numbers, as the entries are whole.

// The index times 100, truncated toward zero: weight / (height / 100)^2 * 100
// is 1,000,000 weight / height^2. For positive 32-bit entries the numerator
// stays below 2^52 and height^2 below 2^62, so 64 bits hold both.
long long Hundredths(long long heightCm, long long weightKg)
{
    return 1000000 * weightKg / (heightCm * heightCm);
}

QString FigureCaption(long long hundredths)
{
    return QString::asprintf("BMI %lld.%02lld", hundredths / 100, hundredths % 100);
}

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
const Standard kAdults{{1850, 2400, 2700, 3000, 3500},
                       {"體重過輕", "正常範圍", "過重", "輕度肥胖", "中度肥胖", "重度肥胖"}};

// A value of the children's table, written with one decimal, in hundredths.
long long TableHundredths(const std::string &text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point + 2 != text.size())
        throw std::runtime_error("not a value with one decimal: " + text);
    return std::stoll(text.substr(0, point)) * 100 + (text[point + 1] - '0') * 10;
}

// Taiwan's table for children and adolescents, read from the project's copy
// of it: for each sex and each age from 2 to 17.5 in half years, the edges
// where 正常範圍, 過重 and 肥胖 begin. An unreadable file leaves it empty,
// which the test reports before it starts.
const std::map<std::pair<Sex, int>, std::vector<long long>> &ChildRows()
{
    static const auto rows = [] {
        std::map<std::pair<Sex, int>, std::vector<long long>> read;
        std::ifstream file(BMI_CHILD_TABLE);
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#' || line.rfind("sex,", 0) == 0)
                continue;
            std::istringstream fields(line);
            std::string sex, age, under, overweight, obese;
            std::getline(fields, sex, ',');
            std::getline(fields, age, ',');
            std::getline(fields, under, ',');
            std::getline(fields, overweight, ',');
            std::getline(fields, obese, ',');
            const long long halfYears = TableHundredths(age) / 50;
            read[{sex == "M" ? Sex::Male : Sex::Female, int(halfYears)}] = {
                TableHundredths(under), TableHundredths(overweight), TableHundredths(obese)};
        }
        return read;
    }();
    return rows;
}

// The standard that an age in completed half years and a sex call for: the
// adult one with no age or from 18 on, a row of the children's table from 2
// to under 18 with a sex chosen, and none otherwise.
std::optional<Standard> StandardFor(std::optional<int> halfYears, Sex sex)
{
    if (!halfYears || *halfYears >= 36)
        return kAdults;
    if (*halfYears < 4 || sex == Sex::None)
        return std::nullopt;
    return Standard{ChildRows().at({sex, *halfYears}), {"體重過輕", "正常範圍", "過重", "肥胖"}};
}

int CategoryOf(const Standard &standard, long long hundredths)
{
    int category = 0;
    while (category < int(standard.edges.size()) && hundredths >= standard.edges[category])
        ++category;
    return category;
}

// A cut-off as the ranges write it: one decimal, none for a whole number.
QString CutOffText(long long hundredths)
{
    if (hundredths % 100 == 0)
        return QString::number(hundredths / 100);
    return QString("%1.%2").arg(hundredths / 100).arg(hundredths % 100 / 10);
}

QString RangeText(const Standard &standard, int category)
{
    const int last = int(standard.edges.size());
    if (category == 0)
        return "BMI < " + CutOffText(standard.edges[0]);
    if (category == last)
        return "BMI ≧ " + CutOffText(standard.edges[last - 1]);
    return CutOffText(standard.edges[category - 1]) + " ≦ BMI < " + CutOffText(standard.edges[category]);
}

// The lightest whole weight whose figure reaches an edge at this height.
int LightestReaching(int heightCm, long long edge)
{
    return int((edge * heightCm * heightCm + 999999) / 1000000);
}

// The whole weights in the healthy category at a height: from the lightest
// that reaches its lower edge to the last one short of its upper edge.
std::pair<int, int> HealthyRange(const Standard &standard, int heightCm)
{
    return {LightestReaching(heightCm, standard.edges[kNormalBand - 1]),
            LightestReaching(heightCm, standard.edges[kNormalBand]) - 1};
}

// Adults have been recorded with indexes from about 7 to about 200.
bool OnRecord(long long hundredths)
{
    return hundredths >= 700 && hundredths <= 20500;
}

bool Plausible(int heightCm, int weightKg)
{
    return heightCm >= 50 && heightCm <= 272 && weightKg >= 2 && weightKg <= 650
           && OnRecord(Hundredths(heightCm, weightKg));
}

const QString kImplausible = "數值超出常見範圍，請確認身高（公分）與體重（公斤）";
const QString kRefusal = "身高與體重須為正整數（公分、公斤）";
const QString kEnterValues = "請輸入數值";
const QString kBadYears = "年齡須為 0～130 的整數（歲），或留空";
const QString kBadMonths = "月數須為 0～11 的整數，或留空";
const QString kMonthsWithoutYears = "填了月數也請填年齡（歲），未滿 1 歲填 0";
const QString kBadWaist = "腰圍須為 30～250 的整數（公分），或留空";
const QString kUnderTwo = "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估";
const QString kChildWithoutSex = "2 到 18 歲請選擇性別，以兒童及青少年標準判斷";
const QString kAskForAge = "未滿 18 歲請填年齡與性別";
const QString kChildWaist = "兒童及青少年的腰圍在此沒有判斷標準";
const QString kWaistWithoutSex = "腰圍須選擇性別才能判斷";

// The text as typed is set apart as a bidirectional isolate, so that a
// right-to-left mark typed into it cannot turn the report's own words around.
QString ConversionReport(const QString &text)
{
    return "'" + QString(QChar(0x2068)) + text + QChar(0x2069) + "' is not a valid integer value.";
}

// A message box shows its text whole, or, when even wrapped it would not
// fit the screen, its start and end around an ellipsis that stands for the
// middle. On the test's 1280x1024 screen a box takes up to half the width
// and two thirds of the height, and any text of a thousand characters fits.
bool ShowsMessage(const QString &shown, const QString &message)
{
    if (shown == message)
        return true;
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    if (message.size() <= 1000 || cut < 0 || shown.indexOf(QChar(0x2026), cut + 1) >= 0)
        return false;
    const QString head = shown.left(cut);
    const QString tail = shown.mid(cut + 1);
    // The report's own words show in full on both sides of the cut.
    static const QString words = QString(QChar(0x2069)) + "' is not a valid integer value.";
    return head.size() >= 2 && tail.size() >= words.size() && head.size() + tail.size() < message.size()
           && message.startsWith(head) && message.endsWith(tail);
}

QString Description(const Standard &standard, int heightCm, int weightKg)
{
    const int category = CategoryOf(standard, Hundredths(heightCm, weightKg));
    const auto [lightest, heaviest] = HealthyRange(standard, heightCm);
    const QString distance = weightKg > heaviest  ? QString("超出 %1 公斤").arg(weightKg - heaviest)
                             : weightKg < lightest ? QString("不足 %1 公斤").arg(lightest - weightKg)
                                                   : QString("在範圍內");
    const QString healthy = lightest == heaviest ? QString::number(lightest)
                                                  : QString("%1～%2").arg(lightest).arg(heaviest);
    return QString("%1 (%2)，健康體重 %3 公斤，%4")
        .arg(standard.names[category], RangeText(standard, category), healthy, distance);
}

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
};

Optional ReadOptional(const QString &text, int lowest, int highest)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    if (begin == end)
        return {};
    if (end - begin > 9)
        return {false, {}};
    int value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return {false, {}};
        value = value * 10 + (text[i].unicode() - u'0');
    }
    if (value < lowest || value > highest)
        return {false, {}};
    return {true, value};
}

// The age in completed half years, when it is given: 7 years 5 months is
// 14, 7 years 6 months 15.
std::optional<int> HalfYears(const Optional &years, const Optional &months)
{
    if (!years.value)
        return std::nullopt;
    return *years.value * 2 + (months.value.value_or(0) >= 6 ? 1 : 0);
}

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

std::ostream &operator<<(std::ostream &out, const Panel &panel)
{
    out << "{figure " << (panel.figureShown ? '"' + panel.figure.toStdString() + '"' : std::string("hidden"))
        << ", picture " << (panel.pictureShown ? "shown" : "hidden") << ", box \"" << panel.text.toStdString()
        << "\", notes "
        << (panel.notesShown ? '"' + QString(panel.notes).replace('\n', " / ").toStdString() + '"'
                             : std::string("hidden"))
        << "}";
    return out;
}

// How a result was judged, for the run's summary.
enum class Judged { Adult, Child, NoStandard, Problem };

// The panel for positive height and weight. The first unreadable optional
// entry takes the result line, with no verdict and no notes; the figure
// shows whatever the optional entries say.
Panel ResultPanel(int height, int weight, const Entries &entries, Judged &judged)
{
    Panel panel;
    const long long hundredths = Hundredths(height, weight);
    panel.figureShown = OnRecord(hundredths);
    panel.figure = FigureCaption(hundredths);

    const Optional years = ReadOptional(entries.years, 0, 130);
    const Optional months = ReadOptional(entries.months, 0, 11);
    const Optional waist = ReadOptional(entries.waist, 30, 250);
    const QString problem = !years.readable               ? kBadYears
                            : !months.readable             ? kBadMonths
                            : months.value && !years.value ? kMonthsWithoutYears
                            : !waist.readable              ? kBadWaist
                                                           : QString();
    judged = Judged::Problem;
    if (!problem.isEmpty()) {
        panel.text = problem;
        return panel;
    }

    const std::optional<int> halfYears = HalfYears(years, months);
    const bool minor = halfYears && *halfYears < 36;
    const std::optional<Standard> standard = StandardFor(halfYears, entries.sex);
    judged = Judged::NoStandard;
    if (halfYears && *halfYears < 4) {
        panel.text = kUnderTwo;
    } else if (!Plausible(height, weight)) {
        panel.text = kImplausible;
    } else if (!standard) {
        panel.text = kChildWithoutSex;
    } else {
        panel.text = Description(*standard, height, weight);
        panel.pictureShown = true;
        judged = minor ? Judged::Child : Judged::Adult;
    }

    QStringList notes;
    if (panel.pictureShown && !halfYears)
        notes << kAskForAge;
    if (waist.value) {
        if (minor) {
            notes << kChildWaist;
        } else if (entries.sex == Sex::None) {
            notes << kWaistWithoutSex;
        } else {
            const bool male = entries.sex == Sex::Male;
            const int limit = male ? 90 : 80;
            const QString whose = male ? "男性" : "女性";
            notes << (*waist.value >= limit
                          ? QString("腰圍 %1 公分：腹部肥胖（%2腰圍 ≧ %3 公分）").arg(*waist.value).arg(whose).arg(limit)
                          : QString("腰圍 %1 公分：在標準內（%2腰圍 < %3 公分）").arg(*waist.value).arg(whose).arg(limit));
        }
    }
    panel.notesShown = !notes.isEmpty();
    panel.notes = notes.join('\n');
    return panel;
}

// What an analysis of the entries must do.
struct Outcome
{
    enum Kind { Result, Refusal, EnterValues, ConversionFailed } kind = Result;
    QString message; // the text of the one dialog it opens, or empty for none
    bool critical = false;
    Panel panel;
    std::optional<double> index; // the new BMIValue
    Judged judged = Judged::NoStandard;
};

Outcome Predict(const Entries &entries)
{
    // Which texts are integers is the conversion's own business, with tests
    // of its own; what the window makes of the numbers is the model's.
    Outcome outcome;
    int height = 0;
    int weight = 0;
    for (const auto &[text, value] :
         {std::pair{&entries.height, &height}, std::pair{&entries.weight, &weight}}) {
        try {
            *value = StrToInt(text->toStdString());
        } catch (const EConvertError &) {
            outcome.kind = Outcome::ConversionFailed;
            outcome.message = ConversionReport(*text);
            outcome.critical = true;
            return outcome;
        }
    }
    if (height == 0 || weight == 0) {
        outcome.kind = Outcome::EnterValues;
        outcome.message = kEnterValues;
    } else if (height > 0 && weight > 0) {
        // The optional entries never stop the index being kept.
        outcome.kind = Outcome::Result;
        outcome.panel = ResultPanel(height, weight, entries, outcome.judged);
        outcome.index = BodyMassIndex(height, weight);
    } else {
        outcome.kind = Outcome::Refusal;
        outcome.panel.text = kRefusal;
    }
    return outcome;
}
// ---------------------------------------------------------------------------

// Delivers every event that is ready, and whatever those events post in
// turn, until a round delivers nothing but timer ticks: the dialog answerer
// and a caret's blink tick for ever and would never let the application
// look idle.
class EventCounter : public QObject
{
public:
    long count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            ++count;
        return false;
    }
};

void ProcessEventsUntilIdle()
{
    EventCounter counter;
    qApp->installEventFilter(&counter);
    for (int round = 0; round < 1000; ++round) {
        const long before = counter.count;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (counter.count == before)
            break;
    }
    qApp->removeEventFilter(&counter);
}

bool Ended()
{
    return Application->Terminated();
}

// The ways in which the run ends.
enum class Ending {
    ExitButtonClicked,
    ExitButtonPressedThroughAccessibility,
    ExitButtonFromTheKeyboard,
    WindowClosed,
    TerminateInADialog,
    QuitRequestInADialog,
    SignalInADialog,
};
constexpr int kEndings = 7;

class Monkey : public QObject
{
public:
    Monkey(std::uint64_t seed, std::uint64_t events) : random_(seed), events_(events)
    {
        form_ = Form1;
        window_ = form_->Handle();
        button1_ = static_cast<QPushButton *>(form_->Button1->Handle());
        button2_ = static_cast<QPushButton *>(form_->Button2->Handle());
        records_ = static_cast<QPushButton *>(form_->Button4->Handle());
        male_ = static_cast<QRadioButton *>(form_->RadioButton1->Handle());
        female_ = static_cast<QRadioButton *>(form_->RadioButton2->Handle());
        endAt_ = events_ - std::uint64_t(Pick(int(events_ / 10 + 1)));
        ending_ = Ending(Pick(kEndings));
        constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
        signal_ = kSignals[Pick(3)];
        lastPress_.start();

        // Released comes just before clicked, which runs the form's handler:
        // the entries are read where the handler reads them.
        QObject::connect(button1_, &QPushButton::released, button1_, [this] { AnalysisStarts(); });
        // Runs after the form's own handler, which was connected first.
        QObject::connect(button1_, &QPushButton::clicked, button1_, [this] { AnalysisEnded(); });
        // An edit of any entry, or a sex newly chosen, clears the result,
        // which no longer matches; a choice taken back does not.
        for (QLineEdit *edit : Edits()) {
            QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { panel_ = Panel(); });
        }
        for (QRadioButton *button : {male_, female_}) {
            QObject::connect(button, &QRadioButton::toggled, button, [this](bool checked) {
                if (checked)
                    panel_ = Panel();
            });
        }
        QObject::connect(&answerer_, &QTimer::timeout, [this] { AnswerDialog(); });
        answerer_.start(2);
        qApp->installEventFilter(this);
    }

    ~Monkey() override { qApp->removeEventFilter(this); }

    // Runs inside Application->Run(): the greeting, the events, the end.
    void Play()
    {
        Greeted();
        for (; step_ < events_ && step_ < endAt_ && !::testing::Test::HasFailure(); ++step_) {
            Step();
            CheckShown();
        }
        if (::testing::Test::HasFailure()) {
            // Lets Run() return; what failed is reported already.
            Application->Terminate();
            return;
        }
        End();
    }

    // After Application->Run() returned.
    void CheckTheEnd()
    {
        if (::testing::Test::HasFailure())
            return;
        EXPECT_TRUE(Ended());
        ProcessEventsUntilIdle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is open after the end";
        EXPECT_EQ(shown_, shownAtEnd_) << "a dialog opened after the end began";
        EXPECT_TRUE(window_.isNull()) << "the main window outlived the end";
        EXPECT_EQ(Application->MainForm(), nullptr);
        if (EndsInADialog()) {
            EXPECT_TRUE(endedInAnalysis_) << "the end did not come inside the analysis's message";
            EXPECT_TRUE(endDialog_.isNull()) << "the dialog in which the end came outlived it";
        }
        for (QWidget *widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->isVisible()) << "a window is still shown: " << widget->metaObject()->className();
        EXPECT_EQ(BMIValue, expectedIndex_) << "after the end";
        if (step_ >= 500) {
            EXPECT_GT(kinds_[Outcome::Result], 0) << "no analysis showed a result, so the panel went unchecked";
        }
        if (step_ >= 2000) {
            EXPECT_GT(judged_[int(Judged::Child)], 0) << "no analysis judged a child, so the table went unchecked";
            EXPECT_GT(waistLines_, 0) << "no analysis judged a waist";
        }
    }

    std::string Summary() const
    {
        std::ostringstream out;
        out << step_ << " events, " << analyses_ << " analyses (" << kinds_[Outcome::Result] << " results: "
            << judged_[int(Judged::Adult)] << " by adults', " << judged_[int(Judged::Child)]
            << " by children's standard, " << judged_[int(Judged::NoStandard)] << " by none, "
            << judged_[int(Judged::Problem)] << " unreadable optional entries, " << waistLines_
            << " with a waist line; " << kinds_[Outcome::Refusal] << " refusals, "
            << kinds_[Outcome::EnterValues] << " zero messages, "
            << kinds_[Outcome::ConversionFailed] << " conversion reports), " << dialogs_ << " dialogs answered, "
            << blockedPresses_ << " presses behind a dialog; "
            << (::testing::Test::HasFailure() ? "stopped at the first failure" : "ended by " + EndingName());
        return out.str();
    }

protected:
    // Counts every dialog that shows, also one that would vanish before the
    // answerer could see it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched)
            && static_cast<QWidget *>(watched)->isWindow())
            ++shown_;
        return false;
    }

private:
    struct Analysis
    {
        Entries entries;
        Outcome outcome;
        int shownBefore = 0;
        int answered = 0;
    };

    enum class Greeting { Welcome, Name, Confirmation, Done };

    int Pick(int below) { return int(random_() % std::uint64_t(below)); }

    // An entry as a failure message quotes it: a long paste by its start and length.
    static std::string Quoted(const QString &text)
    {
        if (text.size() <= 60)
            return "'" + text.toStdString() + "'";
        return "'" + text.left(40).toStdString() + "…' (" + std::to_string(text.size()) + " characters)";
    }

    std::string Where() const
    {
        const Entries &last = last_.entries;
        const char *sex = last.sex == Sex::Male ? "男" : last.sex == Sex::Female ? "女" : "none";
        return "at event " + std::to_string(step_ + 1) + ", last analysis of height " + Quoted(last.height)
               + ", weight " + Quoted(last.weight) + ", years " + Quoted(last.years) + ", months "
               + Quoted(last.months) + ", sex " + sex + ", waist " + Quoted(last.waist);
    }

    // The entries that the user types into, in the order of the form.
    std::vector<QLineEdit *> Edits() const
    {
        std::vector<QLineEdit *> edits;
        for (TEdit *entry : {form_->Edit1, form_->Edit2, form_->Edit4, form_->Edit5, form_->Edit6})
            edits.push_back(static_cast<QLineEdit *>(entry->Handle()));
        return edits;
    }

    // What the window holds now.
    Entries Current() const
    {
        const std::vector<QLineEdit *> edits = Edits();
        return {edits[0]->text(), edits[1]->text(), edits[2]->text(), edits[3]->text(), edits[4]->text(),
                male_->isChecked() ? Sex::Male : female_->isChecked() ? Sex::Female : Sex::None};
    }

    // The greeting comes first, as the window is activated; no event is sent
    // before it is over, and it leaves the name it confirmed.
    void Greeted()
    {
        if (!QTest::qWaitFor([this] { return greeting_ == Greeting::Done || ::testing::Test::HasFailure(); },
                             30000))
            ADD_FAILURE() << "the greeting did not end";
        if (::testing::Test::HasFailure())
            return;
        ProcessEventsUntilIdle();
        EXPECT_EQ(QString::fromStdString(UserName), name_);
        auto *label = static_cast<QLabel *>(form_->Label6->Handle());
        // The name box's untouched default is no name.
        EXPECT_EQ(label->isVisibleTo(window_), !name_.isEmpty() && name_ != "請輸入姓名");
        EXPECT_EQ(QString::fromStdString(form_->Label6->Caption()), name_);
        CheckShown();
    }

    void Step()
    {
        // A window manager gives the window back its activation when a
        // dialog closes; the offscreen platform leaves it inactive, where
        // keys would reach no entry and arrow keys move no choice.
        if (!window_->isActiveWindow()) {
            window_->activateWindow();
            QApplication::processEvents();
        }
        QWidget *focus = QApplication::focusWidget();
        const int choice = Pick(100);
        if (choice < 26) {
            ClickSomewhere();
        } else if (choice < 34) {
            QTest::keyClick(focus ? focus : window_.data(), Qt::Key_Tab);
        } else if (choice < 40) {
            PressKey(focus, Qt::Key_Return);
        } else if (choice < 43) {
            PressKey(focus, Qt::Key_Space);
        } else if (choice < 45) {
            QTest::keyClick(focus ? focus : window_.data(), Qt::Key_Escape);
        } else if (choice < 47) {
            // Arrow keys move the caret in an entry, and from the chosen sex
            // choose the other.
            static constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            QTest::keyClick(focus ? focus : window_.data(), kArrows[Pick(4)]);
        } else if (choice < 61) {
            TypeText(AnEntry(focus), kTokens[Pick(int(kTokens.size()))]);
        } else if (choice < 63) {
            AnEntry(focus)->insert(QString("9").repeated(2000 + Pick(4000))); // a long paste
        } else if (choice < 68) {
            // What a screen reader or switch access does; the press ends a
            // moment later, maybe behind a dialog that opened meanwhile.
            Press(button1_);
        } else if (choice < 72) {
            ChooseSex(Pick(2) ? male_ : female_);
        } else if (choice < 80) {
            // Plausible entries, so that many analyses succeed, with now
            // and then a zero or a negative number, and now and then a
            // person whose optional entries are all readable.
            if (Pick(2))
                APerson();
            Enter(AnEntryValue(320), AnEntryValue(700));
        } else if (choice < 92) {
            EntriesOnAnEdge();
        } else {
            button1_->click();
        }
        QApplication::processEvents();
    }

    // Everything the window shows must be what the model says.
    void CheckShown()
    {
        ASSERT_FALSE(Ended()) << "the run ended by itself " << Where();
        ASSERT_TRUE(window_->isVisible()) << "the window went away " << Where();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog stayed open " << Where();
        ASSERT_EQ(BMIValue, expectedIndex_) << Where();
        const auto *figure = static_cast<QLabel *>(form_->Label7->Handle());
        const auto *notes = static_cast<QLabel *>(form_->Label17->Handle());
        const Panel shown{figure->isVisibleTo(window_),
                          figure->text(),
                          form_->PaintBox1->Handle()->isVisibleTo(window_),
                          static_cast<QLineEdit *>(form_->Edit3->Handle())->text(),
                          notes->isVisibleTo(window_),
                          notes->text()};
        ASSERT_EQ(shown, panel_) << Where();
        ASSERT_FALSE(form_->Label8->Handle()->isVisibleTo(window_)) << "the heading repeats the panel's caption";
    }

    void ClickSomewhere()
    {
        const QPoint point(Pick(window_->width()), Pick(window_->height()));
        QWidget *target = window_->childAt(point);
        // 「結束程式」 ends the run, which only the end may do; 「歷史紀錄」
        // opens a window of its own, which has tests of its own.
        if (target == button2_ || target == records_)
            return;
        if (!target)
            target = window_;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window_, point));
    }

    // Enter and Space press the button that has the focus; 「結束程式」 is
    // left to the end, and 「歷史紀錄」 to tests of its own.
    void PressKey(QWidget *focus, Qt::Key key)
    {
        if (focus == button2_ || focus == records_)
            return;
        QTest::keyClick(focus ? focus : window_.data(), key);
    }

    // The edit box that has the focus, or else one of the entries, mostly
    // the height or the weight: text typed into an optional entry stays
    // there and keeps every analysis from a verdict until it is replaced.
    QLineEdit *AnEntry(QWidget *focus)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            return edit;
        const std::vector<QLineEdit *> edits = Edits();
        return edits[Pick(3) ? Pick(2) : 2 + Pick(3)];
    }

    // Chooses a sex as a user does: a click on the button, Space on it, an
    // arrow key on the other one, or a press through accessibility, which
    // ends a moment later. Some leave the choice as it was: a click beside
    // the button's text, or an arrow key while neither is chosen, which
    // only moves the focus.
    void ChooseSex(QRadioButton *button)
    {
        QRadioButton *other = button == male_ ? female_ : male_;
        switch (Pick(4)) {
        case 0: {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect area = button->rect().intersected(
                button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                              QPoint(area.left() + Pick(area.width()), area.top() + Pick(area.height())));
            break;
        }
        case 1:
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            break;
        case 2:
            // 女 is right of 男.
            other->setFocus(Qt::TabFocusReason);
            QTest::keyClick(other, button == female_ ? (Pick(2) ? Qt::Key_Right : Qt::Key_Down)
                                                     : (Pick(2) ? Qt::Key_Left : Qt::Key_Up));
            break;
        default:
            Press(button);
            break;
        }
    }

    // Puts a person into the optional entries. A user cannot take the
    // choice of a sex back; the program's own setter can, so that a long
    // run still meets entries without a sex.
    void EnterPerson(const QString &years, const QString &months, const QString &waist, Sex sex)
    {
        form_->Edit4->SetText(years.toStdString());
        form_->Edit5->SetText(months.toStdString());
        form_->Edit6->SetText(waist.toStdString());
        if (sex == Sex::None) {
            form_->RadioButton1->SetChecked(false);
            form_->RadioButton2->SetChecked(false);
        } else if (QRadioButton *button = sex == Sex::Male ? male_ : female_; !button->isChecked()) {
            ChooseSex(button);
        }
    }

    // A person whose optional entries are readable or empty.
    void APerson()
    {
        const QString years = Pick(3) ? QString::number(Pick(100)) : QString();
        const QString months = Pick(2) && !years.isEmpty() ? QString::number(Pick(12)) : QString();
        const QString waist = Pick(2) ? QString::number(40 + Pick(100)) : QString();
        EnterPerson(years, months, waist, Pick(6) ? Sex(1 + Pick(2)) : Sex::None);
    }

    // A person on an edge of the rules: an age either side of 2, of a
    // row's half year and of 18, or at the ends of its range; months at and
    // over their limit, or without years; a waist either side of each sex's
    // limit and of its range; and entries that are not whole numbers
    // (full-width digits, a point, a sign, ten digits) or are padded with
    // blanks. Or a child of any age.
    void PersonOnAnEdge()
    {
        static const char *const kAges[][2] = {
            {"1", "11"}, {"2", ""}, {"2", "0"}, {"7", "5"}, {"7", "6"}, {"17", "11"}, {"18", ""}, {"18", "0"},
            {"0", ""}, {"0", "0"}, {"130", ""}, {"131", ""}, {"12", "11"}, {"12", "12"}, {"", "6"}, {"", ""},
            {"", ""}, {"１２", ""}, {"7.5", ""}, {"-1", ""}, {"12", "-1"}, {"12", "６"}, {" 12\t", "\t6 "},
            {"000000012", ""}, {"0000000012", ""},
        };
        static const char *const kWaists[] = {
            "", "", "29", "30", "79", "80", "89", "90", "250", "251", "８０", "7.5", "-1", " 90 ", "000000090",
            "0000000090",
        };
        QString years;
        QString months;
        if (Pick(3)) {
            const auto &age = kAges[Pick(int(std::size(kAges)))];
            years = age[0];
            months = age[1];
        } else {
            years = QString::number(2 + Pick(16));
            months = Pick(2) ? QString::number(Pick(12)) : QString();
        }
        const QString waist = kWaists[Pick(int(std::size(kWaists)))];
        EnterPerson(years, months, waist, Pick(5) ? Sex(1 + Pick(2)) : Sex::None);
    }

    void Press(QWidget *button)
    {
        if (button->isEnabled())
            lastPress_.start();
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    }

    // Presses 「分析」 by one of a user's routes.
    void PressAnalyse()
    {
        switch (Pick(4)) {
        case 0:
            button1_->click();
            break;
        case 1:
            QTest::mouseClick(button1_, Qt::LeftButton, Qt::NoModifier,
                              QPoint(1 + Pick(button1_->width() - 2), 1 + Pick(button1_->height() - 2)));
            break;
        case 2:
            button1_->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button1_, Pick(2) ? Qt::Key_Return : Qt::Key_Space);
            break;
        default:
            Press(button1_);
            break;
        }
    }

    std::string AnEntryValue(int below)
    {
        switch (Pick(12)) {
        case 0:
            return "0";
        case 1:
            return std::to_string(-1 - Pick(below));
        default:
            return std::to_string(1 + Pick(below));
        }
    }

    // Puts entries in both boxes, and mostly analyses them at once.
    void Enter(const std::string &height, const std::string &weight)
    {
        form_->Edit1->SetText(height);
        form_->Edit2->SetText(weight);
        if (Pick(4) != 0)
            PressAnalyse();
    }

    // Entries on an edge of the rules, where an edge that is a little off
    // shows: often a person on an edge, and then, by the standard that the
    // person's age and sex call for (adults' when none does), a figure on a
    // band's edge, or within a tenth above or below it; the ends of the
    // healthy range and a kilogram either side; and the limits of plausible
    // heights and weights.
    void EntriesOnAnEdge()
    {
        if (Pick(2))
            PersonOnAnEdge();
        const Entries person = Current();
        const std::optional<int> halfYears =
            HalfYears(ReadOptional(person.years, 0, 130), ReadOptional(person.months, 0, 11));
        const Standard standard = StandardFor(halfYears, person.sex).value_or(kAdults);
        int height = 50 + Pick(223);
        int weight = 0;
        switch (Pick(4)) {
        case 0:
        case 1:
            std::tie(height, weight) = NearABandEdge(standard.edges[Pick(int(standard.edges.size()))]);
            break;
        case 2: {
            const auto [lightest, heaviest] = HealthyRange(standard, height);
            weight = (Pick(2) ? lightest : heaviest) + Pick(3) - 1;
            break;
        }
        default: {
            static constexpr int kHeightLimits[] = {49, 50, 272, 273};
            static constexpr int kWeightLimits[] = {1, 2, 650, 651};
            if (Pick(3))
                height = kHeightLimits[Pick(4)];
            weight = Pick(3) ? kWeightLimits[Pick(4)] : 2 + Pick(649);
            break;
        }
        }
        Enter(std::to_string(height), std::to_string(weight));
    }

    // A plausible pair whose figure is exactly on the edge, or within ten
    // hundredths above or below it. A kilogram moves the figure by 0.13 (at
    // 272 cm) to 4 (at 50 cm), so such a pair is looked for among random
    // heights; at a multiple of 50 cm some edges are reached with no
    // remainder at all.
    std::pair<int, int> NearABandEdge(long long edge)
    {
        static constexpr int kExactHeights[] = {50, 100, 150, 200, 250};
        const int side = Pick(3);
        int height = 0;
        int weight = 0;
        for (int attempt = 0; attempt < 300; ++attempt) {
            height = side == 0 ? kExactHeights[Pick(5)] : 50 + Pick(223);
            weight = LightestReaching(height, edge) - (side == 2 ? 1 : 0);
            const long long figure = Hundredths(height, weight);
            if (side == 0 ? figure == edge : side == 1 ? figure < edge + 10 : figure >= edge - 10)
                break;
        }
        return {height, weight};
    }

    void AnalysisStarts()
    {
        // A blocked window runs nothing, nor does an application that ends.
        if (!button1_->isEnabled() || Ended())
            return;
        // The toolkit also releases a button that loses the focus while it
        // is down, as 「分析」 is during a press through accessibility, with
        // no click; the press clicks when its time is up, and the analysis
        // starts again there. Inside an analysis a dialog has shown.
        if (pending_ && (shown_ != pending_->shownBefore || pending_->answered != 0)) {
            ADD_FAILURE() << "an analysis began inside another " << Where();
            return;
        }
        const Entries entries = Current();
        pending_ = Analysis{entries, Predict(entries), shown_, 0};
        last_ = *pending_;
    }

    void AnalysisEnded()
    {
        // A press through accessibility that ends behind a dialog clicks a
        // disabled button, which runs nothing; the analysis whose dialog is
        // up is still under way.
        if (!pending_ || !button1_->isEnabled())
            return;
        const Analysis analysis = std::move(*pending_);
        pending_.reset();
        ++analyses_;
        ++kinds_[analysis.outcome.kind];
        if (analysis.outcome.kind == Outcome::Result) {
            ++judged_[int(analysis.outcome.judged)];
            waistLines_ += analysis.outcome.panel.notes.contains("腰圍 ") ? 1 : 0;
        }
        const int expected = analysis.outcome.message.isEmpty() ? 0 : 1;
        EXPECT_EQ(shown_ - analysis.shownBefore, expected) << "dialogs that the analysis opened " << Where();
        if (Ended()) {
            // The end came inside the analysis's message: the handler stops
            // there and the windows go.
            endedInAnalysis_ = expected == 1;
            return;
        }
        panel_ = analysis.outcome.panel;
        if (analysis.outcome.index)
            expectedIndex_ = *analysis.outcome.index;
    }

    void CheckAnalysisDialog(const SeenDialog &seen)
    {
        Analysis &analysis = *pending_;
        ++analysis.answered;
        EXPECT_EQ(analysis.answered, 1) << "a second dialog in one analysis " << Where();
        EXPECT_TRUE(ShowsMessage(seen.text, analysis.outcome.message))
            << "shown: " << Quoted(seen.text) << "\nexpected: " << Quoted(analysis.outcome.message) << "\n"
            << Where();
        EXPECT_EQ(seen.critical, analysis.outcome.critical) << "the report's stop icon " << Where();
        EXPECT_EQ(seen.caption.toStdString(), Application->Title()) << Where();
        EXPECT_EQ(seen.buttons.size(), 1) << Where();
    }

    void CheckGreetingDialog(QWidget *dialog, const SeenDialog &seen)
    {
        switch (greeting_) {
        case Greeting::Welcome:
            EXPECT_EQ(seen.text, "歡迎使用BIM運算程式");
            EXPECT_EQ(seen.buttons.size(), 1);
            break;
        case Greeting::Name: {
            EXPECT_EQ(seen.caption, "請輸入使用者名稱");
            EXPECT_EQ(seen.text, "姓名輸入   ");
            const auto *edit = dialog->findChild<QLineEdit *>();
            EXPECT_TRUE(edit && edit->text() == "請輸入姓名" && edit->selectedText() == edit->text());
            break;
        }
        case Greeting::Confirmation:
            EXPECT_EQ(seen.caption, "姓名確認");
            EXPECT_EQ(seen.text.toStdString(), ("您的姓名是:" + name_).toStdString());
            EXPECT_EQ(seen.buttons.size(), 2);
            break;
        case Greeting::Done:
            ADD_FAILURE() << "a dialog opened outside an analysis " << Where() << ": "
                          << seen.caption.toStdString() << ": " << seen.text.toStdString();
            break;
        }
    }

    // The greeting asks for the name until its confirmation is answered Yes;
    // the name box gives back its text when OK answers it, else its default.
    void GreetingAnswered(QDialogButtonBox::ButtonRole role, const QString &nameTyped)
    {
        switch (greeting_) {
        case Greeting::Welcome:
            greeting_ = Greeting::Name;
            break;
        case Greeting::Name:
            name_ = role == QDialogButtonBox::AcceptRole ? nameTyped : QString("請輸入姓名");
            greeting_ = Greeting::Confirmation;
            break;
        case Greeting::Confirmation:
            greeting_ = role == QDialogButtonBox::YesRole ? Greeting::Done : Greeting::Name;
            break;
        case Greeting::Done:
            break;
        }
    }

    void AnswerDialog()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog == endDialog_) {
            // The end was asked for inside this dialog, which must go by itself.
            if (endClock_.elapsed() > 10000) {
                ADD_FAILURE() << "the dialog stayed open after the end was asked for";
                endDialog_ = nullptr;
                dialog->setProperty("answered", false);
            }
            return;
        }
        if (dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        if (Ended()) {
            // Counted as it showed; it must not have opened at all.
            dialog->close();
            return;
        }
        ++dialogs_;
        const SeenDialog seen = Describe(dialog);
        if (pending_) {
            CheckAnalysisDialog(seen);
            if (armed_ && EndsInADialog()) {
                EndInside(dialog);
                return;
            }
        } else {
            CheckGreetingDialog(dialog, seen);
        }
        if (Pick(4) == 0)
            PressBehind(dialog);
        QString nameTyped;
        const QDialogButtonBox::ButtonRole role = AnswerAtRandom(dialog, nameTyped);
        if (!pending_)
            GreetingAnswered(role, nameTyped);
        dialog->setProperty("answered", !dialog->isVisible());
    }

    // Answers with Esc, the close button or one of the buttons, and returns
    // the role of the button that answered, or InvalidRole when Esc or the
    // close button did.
    QDialogButtonBox::ButtonRole AnswerAtRandom(QWidget *dialog, QString &editText)
    {
        auto *edit = dialog->findChild<QLineEdit *>();
        if (edit && Pick(2))
            TypeText(edit, kTokens[Pick(int(kTokens.size()))]);
        switch (Pick(4)) {
        case 0:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case 1:
            dialog->close();
            break;
        default:
            break;
        }
        // A box without a button meaning "cancel" refuses both; a button answers then.
        if (!dialog->isVisible())
            return QDialogButtonBox::InvalidRole;
        auto *box = dialog->findChild<QDialogButtonBox *>();
        if (!box || box->buttons().isEmpty()) {
            ADD_FAILURE() << "a dialog without buttons";
            dialog->close();
            return QDialogButtonBox::InvalidRole;
        }
        QAbstractButton *button = box->buttons()[Pick(int(box->buttons().size()))];
        const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
        if (edit)
            editText = edit->text();
        button->click();
        return role;
    }

    // Presses the window's buttons behind a dialog, or asks the window to
    // close: none of it may do anything.
    void PressBehind(QWidget *dialog)
    {
        ++blockedPresses_;
        const int analysesBefore = analyses_;
        if (Pick(3)) {
            QPushButton *button = Pick(2) ? button1_ : button2_;
            Press(button);
            EXPECT_FALSE(button->isDown()) << "a blocked button was pressed";
        } else {
            window_->close(); // what the window manager's close button does
        }
        QApplication::processEvents();
        EXPECT_EQ(analyses_, analysesBefore) << "an analysis ran behind a dialog";
        EXPECT_TRUE(window_->isVisible()) << "the window closed behind a dialog";
        EXPECT_FALSE(Ended()) << "the run ended behind a dialog";
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    }

    bool EndsInADialog() const
    {
        return ending_ >= Ending::TerminateInADialog;
    }

    std::string EndingName() const
    {
        const char *inWhich = lastDialogKind_ == Outcome::ConversionFailed ? " in the conversion report"
                                                                          : " in the zero message";
        switch (ending_) {
        case Ending::ExitButtonClicked:
            return "clicking 結束程式";
        case Ending::ExitButtonPressedThroughAccessibility:
            return "pressing 結束程式 through accessibility";
        case Ending::ExitButtonFromTheKeyboard:
            return "pressing 結束程式 from the keyboard";
        case Ending::WindowClosed:
            return "closing the window";
        case Ending::TerminateInADialog:
            return std::string("Application->Terminate()") + inWhich;
        case Ending::QuitRequestInADialog:
            return std::string("a quit request") + inWhich;
        case Ending::SignalInADialog:
            return std::string(signal_ == SIGTERM ? "SIGTERM" : signal_ == SIGINT ? "SIGINT" : "SIGHUP") + inWhich;
        }
        return {};
    }

    // Ends the run for good, in the way the seed chose.
    void End()
    {
        // A press through accessibility is animated and ends a tenth of a
        // second after it began, even when a dialog raised the button
        // meanwhile. One still under way could open a dialog that would
        // block the end, so the end waits until events have been processed
        // from well after the last press on.
        qint64 lastLook = -1;
        const bool settled = QTest::qWaitFor(
            [this, &lastLook] {
                const bool late = lastLook >= 200;
                lastLook = lastPress_.elapsed();
                return late;
            },
            10000);
        EXPECT_TRUE(settled) << "events stopped being processed before the end";
        CheckShown();
        if (::testing::Test::HasFailure()) {
            Application->Terminate();
            return;
        }
        shownAtEnd_ = shown_;
        switch (ending_) {
        case Ending::ExitButtonClicked:
            QTest::mouseClick(button2_, Qt::LeftButton, Qt::NoModifier,
                              QPoint(1 + Pick(button2_->width() - 2), 1 + Pick(button2_->height() - 2)));
            break;
        case Ending::ExitButtonPressedThroughAccessibility:
            Press(button2_);
            break;
        case Ending::ExitButtonFromTheKeyboard:
            button2_->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button2_, Pick(2) ? Qt::Key_Return : Qt::Key_Space);
            break;
        case Ending::WindowClosed:
            window_->close();
            break;
        default:
            EndInTheMessageOfAnAnalysis();
            break;
        }
        if (!QTest::qWaitFor(Ended, 10000)) {
            ADD_FAILURE() << "the run did not end by " << EndingName();
            Application->Terminate();
        }
    }

    // Puts entries that call for a message, the zero message or a report on
    // a failed conversion, and presses 「分析」; the answerer asks for the end
    // when the message shows.
    void EndInTheMessageOfAnAnalysis()
    {
        static const char *const kNotIntegers[] = {"", "12a", "１７０", "體重", "0x", "2147483648", "1.5", "- 1"};
        std::string height = std::to_string(Pick(300));
        std::string weight = std::to_string(Pick(300));
        switch (Pick(4)) {
        case 0:
            height = "0";
            break;
        case 1:
            weight = "0";
            break;
        case 2:
            height = kNotIntegers[Pick(8)];
            break;
        default:
            weight = kNotIntegers[Pick(8)];
            break;
        }
        Entries entries = Current();
        entries.height = QString::fromStdString(height);
        entries.weight = QString::fromStdString(weight);
        const Outcome outcome = Predict(entries);
        ASSERT_FALSE(outcome.message.isEmpty()) << height << " / " << weight;
        lastDialogKind_ = outcome.kind;
        form_->Edit1->SetText(height);
        form_->Edit2->SetText(weight);
        armed_ = true;
        PressAnalyse();
    }

    void EndInside(QWidget *dialog)
    {
        endDialog_ = dialog;
        endClock_.start();
        lastDialogKind_ = pending_->outcome.kind;
        shownAtEnd_ = shown_;
        switch (ending_) {
        case Ending::TerminateInADialog:
            Application->Terminate();
            break;
        case Ending::QuitRequestInADialog:
            // What the session manager sends when the desktop session ends.
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
            break;
        default:
            std::raise(signal_);
            break;
        }
    }

    std::mt19937_64 random_;
    std::uint64_t events_;
    std::uint64_t step_ = 0;
    std::uint64_t endAt_ = 0;
    Ending ending_;
    bool armed_ = false; // the answerer asks for the end in the next analysis's message
    int signal_ = SIGTERM;

    TForm1 *form_ = nullptr;
    QPointer<QWidget> window_;
    QPushButton *button1_ = nullptr;
    QPushButton *button2_ = nullptr;
    QPushButton *records_ = nullptr; // 「歷史紀錄」
    QRadioButton *male_ = nullptr;
    QRadioButton *female_ = nullptr;
    QTimer answerer_;
    QElapsedTimer lastPress_; // since the last press through accessibility

    // The model.
    double expectedIndex_ = 0.0;
    Panel panel_;
    std::optional<Analysis> pending_;
    Analysis last_;
    Greeting greeting_ = Greeting::Welcome;
    QString name_;

    // The end.
    int shown_ = 0;
    int shownAtEnd_ = -1;
    QPointer<QWidget> endDialog_;
    QElapsedTimer endClock_;
    bool endedInAnalysis_ = false;
    Outcome::Kind lastDialogKind_ = Outcome::EnterValues;

    // For the summary.
    int analyses_ = 0;
    int kinds_[4] = {};
    int judged_[4] = {};
    int waistLines_ = 0;
    int dialogs_ = 0;
    int blockedPresses_ = 0;
};

TEST(Monkey, RandomUseShowsWhatTheRulesSayAndEndsCleanly)
{
    const std::uint64_t seed = envNumber("BMI_MONKEY_SEED", std::random_device()());
    const std::uint64_t events = envNumber("BMI_MONKEY_EVENTS", 2000);
    std::cout << "monkey seed " << seed << ", " << events << " events (BMI_MONKEY_SEED=" << seed
              << " repeats this run)" << std::endl;
    ASSERT_EQ(ChildRows().size(), 64u) << "the children's table, two sexes by 32 half years, from " BMI_CHILD_TABLE;
    BMIValue = 0.0;
    Application->CreateForm(Form1);
    Monkey monkey(seed, events);
    QTimer::singleShot(0, [&monkey] { monkey.Play(); });
    Application->Run();
    monkey.CheckTheEnd();
    std::cout << "monkey seed " << seed << ": " << monkey.Summary() << std::endl;
}

} // namespace
