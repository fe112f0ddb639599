// A seeded stream of random user events against the program's main window,
// created and run as the program runs it: clicks anywhere, Tab, Enter,
// Space, arrow keys, Esc, typing of every kind of text into every entry,
// long pastes, presses through accessibility, a sex chosen in each of a
// user's ways, entries on the edges of the rules, and random answers to
// every dialog, with presses and a close request on the blocked window in
// between.
//
// The monkey keeps a model of what the window must show (MonkeyModel.h),
// computed from the rules rather than taken from the program's code; this
// file is the driver that sends the events and compares. After every event it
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
// The seed is fixed, so that a failure repeats on the next run; it is
// printed with every run. BMI_MONKEY_SEED=<number> runs another seed,
// BMI_MONKEY_SEED=random a fresh one; BMI_MONKEY_EVENTS sets the length.
#include "BMI.h"

#include "Modal.h"
#include "MonkeyModel.h"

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

using namespace MonkeyModel;

// The seed of a run when none is asked for. Any fixed number would repeat;
// this one's run judges adults and children, reads waists and opens every
// kind of message before it ends.
constexpr std::uint64_t kDefaultSeed = 20261215;

std::uint64_t envNumber(const char *name, std::uint64_t fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::uint64_t Seed()
{
    const char *text = std::getenv("BMI_MONKEY_SEED");
    if (text && std::string(text) == "random")
        return std::random_device()();
    return envNumber("BMI_MONKEY_SEED", kDefaultSeed);
}

const QStringList kTokens = {
    "0", "1", "7", "42", "170", "65", "-", "+", " ", "$", "0x", "x", "FF", "１７０", "體重", "%s%n%x",
    "<b>x</b>", "2147483648", "-2147483648", ".", "\t", "ｘ", QString::fromUcs4(U"𠀀"),
};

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
            weight = (Pick(2) ? lightest : heaviest) / 10 + Pick(3) - 1;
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
    const std::uint64_t seed = Seed();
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
