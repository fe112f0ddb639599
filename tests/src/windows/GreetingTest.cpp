/*
 * Runs a form's greeting against scripted dialogs and checks their texts, their order and the name
 * left in UserName. Each test sets up a DialogScript before it starts the greeting, because the
 * script's steps answer the modal dialogs as they open. Two tests start it by showing the window
 * and wait for the dialogs; the others call FormActivate directly. The full path is a welcome, a
 * name entry and a Yes/No confirmation, and No leads back to the name entry.
 */
#include "BMI.h"

#include "Modal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

DialogScript::Step typeAndOk(const QString &text)
{
    // The text is captured by value, since the step may run long after the caller's argument is
    // gone.
    return [text](QWidget *dialog) {
        EditOf(dialog)->setText(text);
        ClickButton(dialog, "OK");
    };
}

class Greeting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(nullptr);
        // A known old value lets a test tell whether the greeting has replaced the name or not yet
        // touched it.
        UserName = "left over";
    }

    std::unique_ptr<TForm1> form;
};

// The first activation runs the whole greeting, once the window is shown.
TEST_F(Greeting, RunsWhenTheWindowIsFirstShown)
{
    bool windowShownFirst = false;
    QString editText;
    bool allSelected = false;
    DialogScript script({
        [&](QWidget *dialog) {
            windowShownFirst = form->Handle()->isVisible();
            ClickButton(dialog, "OK");
        },
        [&](QWidget *dialog) {
            editText = EditOf(dialog)->text();
            // Read before typing: with the whole default selected, the typed name replaces it
            // instead of joining it.
            allSelected = EditOf(dialog)->selectedText() == editText;
            TypeText(EditOf(dialog), "陳大文");
            ClickButton(dialog, "OK");
        },
        DialogScript::Click("Yes"),
    });
    form->Show();
    // Three dialogs seen does not mean the third has closed, so the wait also requires that no
    // modal widget is left before UserName is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.seen.size() == 3 && !QApplication::activeModalWidget(); }));

    EXPECT_TRUE(windowShownFirst);
    EXPECT_EQ(script.seen[0].text, "歡迎使用BIM運算程式");
    EXPECT_EQ(script.seen[0].caption.toStdString(), Application->Title());
    EXPECT_EQ(script.seen[0].buttons, QStringList{"OK"});
    EXPECT_EQ(script.seen[1].caption, "請輸入使用者名稱");
    EXPECT_EQ(script.seen[1].text, "姓名輸入   ");
    EXPECT_EQ(editText, "請輸入姓名");
    EXPECT_TRUE(allSelected);
    EXPECT_EQ(script.seen[2].caption, "姓名確認");
    EXPECT_EQ(script.seen[2].text, "您的姓名是:陳大文");
    EXPECT_EQ(script.seen[2].buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(UserName, "陳大文");

    // The window system activates the window again after every dialog; it is
    // still the application's active form, so there is no second greeting.
    DialogScript none;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form->Handle(), &activate);
    // Lets anything the activation has queued run while the empty script is still in place.
    ProcessEventsUntilIdle();
}

TEST_F(Greeting, CancelMakesTheDefaultTextTheName)
{
    DialogScript script({DialogScript::Click("OK"), DialogScript::Click("Cancel"), DialogScript::Click("Yes")});
    // The handler returns only after the last dialog is answered, so the results can be read
    // without waiting.
    form->FormActivate(form.get());
    EXPECT_EQ(script.seen[2].text, "您的姓名是:請輸入姓名");
    EXPECT_EQ(UserName, "請輸入姓名");
}

TEST_F(Greeting, AnEmptyNameIsConfirmedAsEmpty)
{
    DialogScript script({DialogScript::Click("OK"), typeAndOk(""), DialogScript::Click("Yes")});
    form->FormActivate(form.get());
    EXPECT_EQ(script.seen[2].text, "您的姓名是:");
    EXPECT_EQ(UserName, "");
}

// No asks again from the default text; the rejected name stays in
// UserName until the next answer.
TEST_F(Greeting, NoAsksAgainUntilYes)
{
    String nameWhileConfirming;
    String nameWhileAskingAgain;
    QString secondDefault;
    DialogScript script({
        [&](QWidget *dialog) {
            EXPECT_EQ(UserName, "left over");
            ClickButton(dialog, "OK");
        },
        [&](QWidget *dialog) {
            EXPECT_EQ(UserName, "") << "emptied before the first name dialog";
            typeAndOk("Alice")(dialog);
        },
        [&](QWidget *dialog) {
            nameWhileConfirming = UserName;
            ClickButton(dialog, "No");
        },
        [&](QWidget *dialog) {
            nameWhileAskingAgain = UserName;
            secondDefault = EditOf(dialog)->text();
            typeAndOk("<i>Bob</i>")(dialog);
        },
        DialogScript::Click("No"),
        DialogScript::Click("Cancel"),
        DialogScript::Click("Yes"),
    });
    form->FormActivate(form.get());
    EXPECT_EQ(nameWhileConfirming, "Alice");
    EXPECT_EQ(nameWhileAskingAgain, "Alice");
    EXPECT_EQ(secondDefault, "請輸入姓名");
    // Counted from 0: welcome, name, Alice's confirmation, name again, then Bob's confirmation at
    // 4. The tags must appear as plain characters.
    EXPECT_EQ(script.seen[4].text, "您的姓名是:<i>Bob</i>");
    EXPECT_EQ(UserName, "請輸入姓名");
}

// The messages of an analysis do not count as a new activation.
TEST_F(Greeting, DoesNotComeBackAfterTheAnalysisMessages)
{
    {
        // The inner scope ends this script before the next one starts, so the later count covers
        // the analysis messages alone.
        DialogScript greeting({DialogScript::Click("OK"), DialogScript::Click("OK"), DialogScript::Click("Yes")});
        form->Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return greeting.seen.size() == 3 && !QApplication::activeModalWidget(); }));
    }
    DialogScript script({DialogScript::Click("OK"), DialogScript::Click("OK")});
    form->Edit1->SetText("0");
    static_cast<QPushButton *>(form->Button1->Handle())->click();
    form->Edit1->SetText("x");
    static_cast<QPushButton *>(form->Button1->Handle())->click();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form->Handle(), &activate);
    ProcessEventsUntilIdle();
    // One message for each click; a third entry would mean that the activation had brought the
    // greeting back.
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].text, "請輸入數值");
    // The escapes are Unicode's directional isolates, which keep the quoted input from reordering
    // the text around it.
    EXPECT_EQ(script.seen[1].text, "'\u2068x\u2069' is not a valid integer value.");
}

} // namespace
