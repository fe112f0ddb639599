/*
 * Opens message boxes through Application->MessageBox and ShowMessage and checks their text,
 * buttons, size and answers. Such a call blocks until its box is answered, so a test first hands
 * WhenModal a lambda that runs while the box is open, and makes the call after that. The lambda
 * copies what it needs into locals captured by reference and answers the box as its last step. The
 * assertions on those locals follow once the call has returned.
 */
#include "Application.h"
#include "Dialogs.h"

#include "Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

void pressKey(QWidget *target, Qt::Key key)
{
    QTest::keyClick(target, key);
}

TEST(MessageBox, OkBoxAnswersEscWithOk)
{
    WhenModal([](QWidget *box) {
        // sendEvent delivers the key before it returns and does not take ownership, so the event
        // can live on the stack.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    EXPECT_EQ(Application->MessageBox("text", "caption", MB_OK), IDOK);
}

TEST(MessageBox, YesNoBoxAnswersOnlyWithItsButtons)
{
    // The first pair spells out its type, and the braced pair after it is converted to the same
    // one.
    for (const auto &[button, answer] : {std::pair<QString, int>{"Yes", IDYES}, {"No", IDNO}}) {
        SeenDialog seen;
        // Starts false, so the test also fails if the lambda does not run.
        bool stillOpen = false;
        bool yesIsDefault = false;
        // Captured by name: clang 14 cannot capture a structured binding implicitly.
        WhenModal([&, button = button](QWidget *box) {
            seen = Describe(box);
            // Neither Esc nor a close request answers the box.
            pressKey(box, Qt::Key_Escape);
            box->close();
            // Read before the click below, which ends the box in any case.
            stillOpen = box->isVisible();
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->isDefault())
                    yesIsDefault = b->text().remove('&') == "Yes";
            ClickButton(box, button);
        });
        EXPECT_EQ(Application->MessageBox("您的姓名是:<b>x</b>", "姓名確認", MB_YESNO), answer);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(yesIsDefault);
        EXPECT_EQ(seen.caption, "姓名確認");
        EXPECT_EQ(seen.text, "您的姓名是:<b>x</b>");
        EXPECT_EQ(seen.buttons, (QStringList{"Yes", "No"}));
        EXPECT_FALSE(seen.hasIcon);
    }
}

TEST(MessageBox, EnterAnswersYesAndAMnemonicLetterAloneItsButton)
{
    // The letters are sent without Alt, and Enter lands on Yes because MB_YESNO alone makes the
    // first button the default.
    for (const auto &[key, answer] : {std::pair{Qt::Key_Return, IDYES}, {Qt::Key_N, IDNO}, {Qt::Key_Y, IDYES}}) {
        WhenModal([key = key](QWidget *box) { pressKey(box, key); });
        EXPECT_EQ(Application->MessageBox("text", "caption", MB_YESNO), answer);
    }
}

// A question whose Yes destroys something opens on No: Enter, Esc and a
// close request answer No, and only Yes itself (or its letter) answers Yes.
TEST(MessageBox, TheSecondButtonAsDefaultOpensOnNoAndEscAnswersIt)
{
    const struct
    {
        // Names the case in a failure message, since the cases share their assertions.
        const char *how;
        std::function<void(QWidget *)> answer;
        int answered;
    } cases[] = {
        {"Enter", [](QWidget *box) { pressKey(box, Qt::Key_Return); }, IDNO},
        {"Esc", [](QWidget *box) { pressKey(box, Qt::Key_Escape); }, IDNO},
        {"a close request", [](QWidget *box) { box->close(); }, IDNO},
        {"the letter N", [](QWidget *box) { pressKey(box, Qt::Key_N); }, IDNO},
        {"the letter Y", [](QWidget *box) { pressKey(box, Qt::Key_Y); }, IDYES},
        {"a click on Yes", [](QWidget *box) { ClickButton(box, "Yes"); }, IDYES},
    };
    for (const auto &c : cases) {
        QString defaultButton;
        QString focused;
        QStringList buttons;
        WhenModal([&](QWidget *box) {
            buttons = Describe(box).buttons;
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->isDefault())
                    defaultButton = b->text().remove('&');
            // Default and focus are recorded separately, as Enter follows the one and Space the
            // other. The cast relies on a button holding the focus here.
            if (QWidget *focus = box->focusWidget())
                focused = static_cast<QPushButton *>(focus)->text().remove('&');
            c.answer(box);
        });
        EXPECT_EQ(Application->MessageBox("確定要刪除全部嗎？", "全部刪除", MB_YESNO | MB_DEFBUTTON2), c.answered)
            << c.how;
        // MB_DEFBUTTON2 moves the default but leaves the order of the buttons alone.
        EXPECT_EQ(buttons, (QStringList{"Yes", "No"})) << c.how;
        EXPECT_EQ(defaultButton, "No") << c.how;
        EXPECT_EQ(focused, "No") << c.how;
    }
}

TEST(ShowMessage, HasTheTitleOneOkAndAnswersEnterAndEsc)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SeenDialog seen;
        WhenModal([&](QWidget *dialog) {
            // Described before the key is pressed, because either key closes the dialog.
            seen = Describe(dialog);
            pressKey(dialog, key);
        });
        ShowMessage("歡迎使用BIM運算程式");
        EXPECT_EQ(seen.text, "歡迎使用BIM運算程式");
        EXPECT_EQ(seen.caption.toStdString(), Application->Title());
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
        EXPECT_FALSE(seen.hasIcon);
    }
}

// A name set apart in its own direction shows with its isolates, and a
// screen reader hears the question without them.
TEST(MessageBox, AScreenReaderHearsTheTextWithoutTheIsolates)
{
    const String question = "確定要刪除「" + Isolated("שלום") + "」的全部 3 筆紀錄嗎？";
    QString shown;
    QString heard;
    WhenModal([&](QWidget *box) {
        // The label is found by a part of the text outside the isolated name, so the match does
        // not depend on the isolates. If none matched, both strings would stay empty and both
        // comparisons would fail.
        for (QLabel *label : box->findChildren<QLabel *>())
            if (label->text().contains("全部 3 筆")) {
                shown = label->text();
                heard = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            }
        pressKey(box, Qt::Key_N);
    });
    Application->MessageBox(question, "全部刪除", MB_YESNO);
    EXPECT_EQ(shown, QString::fromStdString(question));
    EXPECT_EQ(heard, "確定要刪除「שלום」的全部 3 筆紀錄嗎？");
}

// Text wraps within half the screen, a run without breaks anywhere, and the
// box is tall enough for every line of it.
TEST(MessageBoxes, ShowEveryCharacterWithinHalfTheScreen)
{
    // 255 digits in a row give no place to break between words.
    const String name(255, '7');
    const struct
    {
        const char *name;
        std::function<void()> show;
        QString text;
    } cases[] = {
        {"message", [] { ShowMessage(String(400, 'x') + " " + String(40, 'y')); },
         QString(400, 'x') + " " + QString(40, 'y')},
        {"confirmation", [&] { Application->MessageBox("您的姓名是:" + name, "姓名確認", MB_YESNO); },
         "您的姓名是:" + QString::fromStdString(name)},
        {"report", [&] { Application->MessageBox("'" + name + "' is not a valid integer value.", "Bmi", MB_ICONSTOP); },
         "'" + QString::fromStdString(name) + "' is not a valid integer value."},
    };
    for (const auto &c : cases) {
        QRect label;
        QRect needed;
        int width = 0;
        int half = 0;
        WhenModal([&](QWidget *dialog) {
            for (QLabel *l : dialog->findChildren<QLabel *>())
                if (l->text() == c.text) {
                    // Copied as values, since the dialog may be gone by the time show() returns.
                    label = l->geometry();
                    // Lays the text out again at the label's actual width. The height of 0 sets no
                    // limit: the returned rectangle grows by a line for each wrap.
                    needed = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 0), Qt::TextWrapAnywhere, l->text());
                }
            // The frame counts towards the width. On a screen with 1920 available pixels, the
            // limit is 960.
            width = dialog->frameGeometry().width();
            half = dialog->screen()->availableGeometry().width() / 2;
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        c.show();
        // Without a matching label the comparisons of needed with label would pass as 0 against 0.
        EXPECT_FALSE(label.isEmpty()) << c.name;
        EXPECT_LE(width, half) << c.name;
        EXPECT_LE(needed.width(), label.width()) << c.name;
        EXPECT_LE(needed.height(), label.height()) << c.name;
        // Taller than two lines of the application font means at least three: with a line height
        // of 16, more than 32 pixels. This shows that the text was long enough to test the
        // wrapping.
        EXPECT_GT(needed.height(), 2 * QFontMetrics(QApplication::font()).height()) << c.name << " wraps";
    }
}

} // namespace
