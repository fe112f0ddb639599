// A seeded stream of random user events against the real window: clicks
// anywhere, Tab, Enter, Esc, typing of every kind of text, presses through
// accessibility, and random answers to every dialog, with presses of the
// blocked window's buttons in between. After every event, BMIValue must
// equal the index of the last pair of entries that were both positive when
// "分析" ran, and a blocked window must have run nothing. The run ends by
// ending the application from inside a dialog, after which no dialog opens.
// BMI_MONKEY_SEED repeats a run; BMI_MONKEY_EVENTS sets its length.
#include "BMI.h"

#include "Modal.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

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

class Monkey
{
public:
    explicit Monkey(std::uint64_t seed) : random_(seed)
    {
        form_ = std::make_unique<TForm1>(nullptr);
        // Runs after the form's own handler, which was connected first.
        QObject::connect(static_cast<QPushButton *>(form_->Button1->Handle()), &QPushButton::clicked,
                         [this] { AnalysisRan(); });
        QObject::connect(&answerer_, &QTimer::timeout, [this] { AnswerDialog(); });
        answerer_.start(2);
        form_->Show();
    }

    void Step()
    {
        QWidget *window = form_->Handle();
        if (!window->isVisible())
            form_->Show();
        QWidget *focus = QApplication::focusWidget();
        const int choice = Pick(100);
        if (choice < 30) {
            ClickSomewhere();
        } else if (choice < 40) {
            QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        } else if (choice < 48) {
            QTest::keyClick(focus ? focus : window, Qt::Key_Return);
        } else if (choice < 53) {
            QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
        } else if (choice < 75) {
            TypeText(AnEntry(focus), kTokens[Pick(int(kTokens.size()))]);
        } else if (choice < 78) {
            AnEntry(focus)->insert(QString("9").repeated(2000 + Pick(4000))); // a long paste
        } else if (choice < 84) {
            // What a screen reader or switch access does; "結束程式" too,
            // since it can only end the run while a dialog blocks it.
            Press(Pick(2) ? form_->Button1 : form_->Button2);
        } else if (choice < 90) {
            // Plausible entries, so that many analyses succeed.
            form_->Edit1->SetText(std::to_string(Pick(320) - 10));
            form_->Edit2->SetText(std::to_string(Pick(700) - 10));
        } else {
            static_cast<QPushButton *>(form_->Button1->Handle())->click();
        }
        QApplication::processEvents();
        ++events_;
        ASSERT_EQ(BMIValue, expected_) << "after event " << events_;
    }

    // Ends the application from inside a dialog that an analysis opens;
    // true when the handler stopped there and nothing opened afterwards.
    bool EndInsideADialog()
    {
        ending_ = true;
        const int before = dialogs;
        form_->Edit1->SetText("0");
        static_cast<QPushButton *>(form_->Button1->Handle())->click();
        QApplication::processEvents();
        return dialogs == before + 1 && Application->Terminated() && !QApplication::activeModalWidget();
    }

    int analyses = 0;
    int reports = 0;
    int dialogs = 0;
    int blockedPresses = 0;

private:
    int Pick(int below) { return int(random_() % std::uint64_t(below)); }

    // The edit box that has the focus, or else one of the two entries.
    QLineEdit *AnEntry(QWidget *focus)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            return edit;
        return static_cast<QLineEdit *>((Pick(2) ? form_->Edit1 : form_->Edit2)->Handle());
    }

    void Press(TButton *button)
    {
        QAccessible::queryAccessibleInterface(button->Handle())
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    }

    // Presses the window's buttons behind a dialog: they must do nothing.
    void PressBehind(QWidget *dialog)
    {
        ++blockedPresses;
        const int analysesBefore = analyses;
        TButton *button = Pick(2) ? form_->Button1 : form_->Button2;
        Press(button);
        EXPECT_FALSE(static_cast<QPushButton *>(button->Handle())->isDown()) << "a blocked button was pressed";
        QApplication::processEvents();
        EXPECT_EQ(analyses, analysesBefore) << "an analysis ran behind a dialog";
        EXPECT_TRUE(form_->Handle()->isVisible()) << "the window closed behind a dialog";
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    }

    void ClickSomewhere()
    {
        QWidget *window = form_->Handle();
        const QPoint point(Pick(window->width()), Pick(window->height()));
        QWidget *target = window->childAt(point);
        // "結束程式" would only hide the window; the run is about the rest.
        if (target == form_->Button2->Handle())
            return;
        if (!target)
            target = window;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, point));
    }

    void AnalysisRan()
    {
        // A press that began before a dialog blocked the window may end
        // behind it, and must then do nothing: BMIValue shows whether it did.
        if (!form_->Button1->Handle()->isEnabled())
            return;
        ++analyses;
        try {
            const int h = StrToInt(form_->Edit1->Text());
            const int w = StrToInt(form_->Edit2->Text());
            if (h > 0 && w > 0)
                expected_ = BodyMassIndex(h, w);
        } catch (const EConvertError &) {
        }
    }

    void AnswerDialog()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        ++dialogs;
        if (ending_) {
            Application->Terminate();
            return;
        }
        if (Pick(4) == 0)
            PressBehind(dialog);
        if (const SeenDialog seen = Describe(dialog); seen.critical) {
            ++reports;
            static const QRegularExpression conversion("^'.*' is not a valid integer value\\.$",
                                                       QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(conversion.match(seen.text).hasMatch())
                << "an unexpected exception was reported: " << seen.text.toStdString();
        }
        if (auto *edit = dialog->findChild<QLineEdit *>(); edit && Pick(2))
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
        // Whatever did not answer the dialog, a button does.
        if (dialog->isVisible()) {
            const auto buttons = dialog->findChildren<QAbstractButton *>();
            if (!buttons.isEmpty())
                buttons[Pick(int(buttons.size()))]->click();
        }
        dialog->setProperty("answered", dialog->isVisible() ? QVariant(false) : QVariant(true));
    }

    std::mt19937_64 random_;
    std::unique_ptr<TForm1> form_;
    QTimer answerer_;
    double expected_ = 0.0;
    int events_ = 0;
    bool ending_ = false;
};

TEST(Monkey, RandomUseKeepsTheLastGoodIndex)
{
    const std::uint64_t seed = envNumber("BMI_MONKEY_SEED", std::random_device()());
    const std::uint64_t events = envNumber("BMI_MONKEY_EVENTS", 2000);
    std::cout << "monkey seed " << seed << ", " << events << " events (BMI_MONKEY_SEED=" << seed
              << " repeats this run)" << std::endl;
    BMIValue = 0.0;
    Monkey monkey(seed);
    for (std::uint64_t i = 0; i < events && !::testing::Test::HasFatalFailure(); ++i)
        monkey.Step();
    std::cout << monkey.analyses << " analyses, " << monkey.dialogs << " dialogs answered, " << monkey.reports
              << " conversion reports, " << monkey.blockedPresses << " presses behind a dialog" << std::endl;
    EXPECT_GT(monkey.analyses, 0);
    EXPECT_TRUE(monkey.EndInsideADialog());
}

} // namespace
