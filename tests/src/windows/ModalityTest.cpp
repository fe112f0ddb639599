// While any of the program's dialogs is up, the main window runs nothing by
// any route, says so to assistive technology, and afterwards is as it was.
#include "BMI.h"

#include "Dialogs.h"
#include "Modal.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QAccessibleInterface *accessible(const TControl *control)
{
    return QAccessible::queryAccessibleInterface(control->Handle());
}

// Everything a blocked main window must show, checked while a dialog is up.
struct Blocked
{
    bool controlsDisabled = true;
    bool readOutAsUnavailable = true;
    bool pressesRanNothing = true;
    bool closeRefused = true;
    bool editsRefused = true;
};

void tryEveryRoute(TForm1 &form, QWidget *dialog, Blocked &blocked)
{
    int clicks = 0;
    QObject context;
    for (const TControl *button : {static_cast<TControl *>(form.Button1), static_cast<TControl *>(form.Button2)})
        QObject::connect(static_cast<QPushButton *>(button->Handle()), &QPushButton::clicked, &context,
                         [&clicks] { ++clicks; });
    for (const TControl *control : {static_cast<TControl *>(form.Button1), static_cast<TControl *>(form.Button2),
                                    static_cast<TControl *>(form.Edit1)}) {
        blocked.controlsDisabled &= !control->Handle()->isEnabled();
        blocked.readOutAsUnavailable &= accessible(control)->state().disabled;
    }
    // What a screen reader or switch access does with a button.
    const double before = BMIValue;
    form.Edit1->SetText("170");
    form.Edit2->SetText("65");
    // A press through accessibility is an animated click: the button goes
    // down at once and clicks a moment later, so a refused press leaves it up.
    for (const TControl *button : {static_cast<TControl *>(form.Button1), static_cast<TControl *>(form.Button2)}) {
        accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        blocked.pressesRanNothing &= !static_cast<QPushButton *>(button->Handle())->isDown();
    }
    // What a screen reader's edit commands do with a box: a blocked box
    // offers no editing, and a value set all the same is not taken.
    QAccessibleInterface *edit = accessible(form.Edit1);
    blocked.editsRefused &= edit->editableTextInterface() == nullptr;
    edit->setText(QAccessible::Value, "9");
    blocked.editsRefused &= form.Edit1->Text() == "170";
    QApplication::processEvents();
    blocked.pressesRanNothing &= clicks == 0 && BMIValue == before && form.Handle()->isVisible()
                                 && dialog->isVisible() && QApplication::activeModalWidget() == dialog;
    form.Edit1->SetText("0");
    form.Edit2->SetText("0");
    // What the window manager sends for the window's close button.
    blocked.closeRefused &= !form.Handle()->close() && form.Handle()->isVisible();
}

TEST(Modality, EachDialogBlocksTheWindowByEveryRouteAndGivesItBack)
{
    auto form = std::make_unique<TForm1>(nullptr);
    BMIValue = 0.0;
    Blocked blocked;
    auto blockThen = [&](DialogScript::Step answer) {
        return [&, answer](QWidget *dialog) {
            tryEveryRoute(*form, dialog, blocked);
            answer(dialog);
        };
    };
    DialogScript script({
        blockThen(DialogScript::Click("OK")),
        blockThen(DialogScript::Click("OK")),
        blockThen(DialogScript::Click("Yes")),
        blockThen(DialogScript::Click("OK")), // 請輸入數值
        blockThen(DialogScript::Click("OK")), // the conversion report
    });
    form->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.seen.size() == 3 && !QApplication::activeModalWidget(); }));
    QWidget *focusAfterGreeting = form->Handle()->focusWidget();
    EXPECT_EQ(focusAfterGreeting, form->Edit1->Handle()) << "the focus comes back where it was";
    EXPECT_EQ(static_cast<QLineEdit *>(form->Edit1->Handle())->selectedText(), "0")
        << "with the start text selected, so that typing replaces it";

    auto *analyse = static_cast<QPushButton *>(form->Button1->Handle());
    analyse->click();
    form->Edit1->SetText("abc");
    analyse->click();
    ASSERT_EQ(script.seen.size(), 5u);
    EXPECT_EQ(script.seen[3].text, "請輸入數值");
    EXPECT_EQ(script.seen[4].text, "'\u2068abc\u2069' is not a valid integer value.");

    EXPECT_TRUE(blocked.controlsDisabled);
    EXPECT_TRUE(blocked.readOutAsUnavailable);
    EXPECT_TRUE(blocked.pressesRanNothing);
    EXPECT_TRUE(blocked.closeRefused);
    EXPECT_TRUE(blocked.editsRefused);
    EXPECT_EQ(BMIValue, 0.0);

    // Afterwards the window works as before, by the same routes.
    EXPECT_TRUE(analyse->isEnabled());
    EXPECT_FALSE(accessible(form->Button1)->state().disabled);
    form->Edit1->SetText("170");
    form->Edit2->SetText("65");
    accessible(form->Button1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([] { return BMIValue != 0.0; }));
    EXPECT_DOUBLE_EQ(BMIValue, 22.491349480968857);
}

// Assistive technology presses a button with an animated click that ends a
// moment later; a dialog that opens in between blocks what it would run.
TEST_F(WindowFixture, APressThatEndsBehindADialogRunsNothing)
{
    auto *analyse = static_cast<QPushButton *>(form->Button1->Handle());
    form->Show();
    form->Edit1->SetText("170");
    form->Edit2->SetText("65");
    accessible(form->Button1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(analyse->isDown());
    bool clicked = false;
    QObject::connect(analyse, &QPushButton::clicked, form->Handle(), [&clicked] { clicked = true; });
    DialogScript script({[&clicked](QWidget *dialog) {
        EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked; })) << "the press never ended";
        ClickButton(dialog, "OK");
    }});
    ShowMessage("擋住");
    QApplication::processEvents();
    EXPECT_EQ(BMIValue, 0.0);
    EXPECT_EQ(script.seen.size(), 1u);
}

} // namespace
