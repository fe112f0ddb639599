#include "Application.h"
#include "Forms.h"

#include "Modal.h"
#include "TestForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A form is activated when it becomes the application's active form: when
// it is shown, and when the focus comes back to it from another form of the
// application; not when the window system merely reactivates its window.
TEST(Activation, FiresOnlyWhenTheActiveFormChanges)
{
    TTestForm first;
    TTestForm second;
    first.Load(kGoodForm);
    second.Load(kGoodForm);
    int firstActivations = 0;
    int secondActivations = 0;
    first.OnActivate = [&](TObject *sender) {
        EXPECT_EQ(sender, &first);
        ++firstActivations;
    };
    second.OnActivate = [&](TObject *) { ++secondActivations; };
    auto activateWindow = [](TForm &form) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.Handle(), &activate);
        QApplication::processEvents();
    };

    first.Show();
    EXPECT_EQ(firstActivations, 0) << "the handler runs after the event, not inside it";
    QApplication::processEvents();
    EXPECT_EQ(firstActivations, 1);
    activateWindow(first);
    activateWindow(first);
    EXPECT_EQ(firstActivations, 1);

    second.Show();
    QApplication::processEvents();
    EXPECT_EQ(secondActivations, 1);
    activateWindow(first);
    EXPECT_EQ(firstActivations, 2);
    EXPECT_EQ(Application->ActiveForm(), &first);
}

// A modal form blocks every other window until it is closed, by its own
// cancel button's Esc here; the form that opened it is then active again
// without being activated anew.
TEST(ShowModal, BlocksTheOtherWindowsUntilClosedAndActivatesNothingAfter)
{
    TTestForm owner;
    owner.Load(kGoodForm);
    int ownerActivations = 0;
    owner.OnActivate = [&](TObject *) { ++ownerActivations; };
    owner.Show();
    QApplication::processEvents();
    ASSERT_EQ(ownerActivations, 1);

    TTestForm modal;
    modal.Load("object Test: TTestForm\n"
               "  Width = 200\n"
               "  Height = 100\n"
               "  Position = poScreenCenter\n"
               "  object Label1: TLabel\n"
               "  end\n"
               "  object Button1: TButton\n"
               "    Cancel = True\n"
               "    OnClick = Click\n"
               "  end\n"
               "end\n");
    bool seen = false;
    WhenModal([&](QWidget *window) {
        seen = true;
        EXPECT_EQ(window, modal.Handle());
        EXPECT_FALSE(owner.Handle()->isEnabled()) << "the window behind takes no input";
        EXPECT_EQ(Application->ActiveForm(), &modal);
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(modal.clicks, 1) << "Esc presses the cancel button";
        modal.Close();
    });
    modal.ShowModal();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(modal.Handle()->isVisible());
    EXPECT_TRUE(owner.Handle()->isEnabled());
    EXPECT_EQ(Application->ActiveForm(), &owner);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(owner.Handle(), &activate);
    ProcessEventsUntilIdle();
    EXPECT_EQ(ownerActivations, 1) << "coming back from a modal form is no activation";
}

// Enter in a window presses its default button, wherever the focus is,
// but a button that has the focus is the one Enter presses.
TEST(ShowModal, EnterPressesTheDefaultButtonOrTheFocusedOne)
{
    TTestForm modal;
    modal.Load("object Test: TTestForm\n"
               "  Width = 200\n"
               "  Height = 100\n"
               "  object Label1: TLabel\n"
               "  end\n"
               "  object Button1: TButton\n"
               "    Default = True\n"
               "    OnClick = Click\n"
               "  end\n"
               "end\n");
    auto *other = new QPushButton("other", modal.Handle());
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    WhenModal([&](QWidget *window) {
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(modal.clicks, 1) << "Return presses the default button";
        QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(modal.clicks, 2) << "so does the keypad's Enter";
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Return);
        EXPECT_EQ(otherClicks, 1) << "a focused button is the one Enter means";
        EXPECT_EQ(modal.clicks, 2);
        modal.Close();
    });
    modal.ShowModal();
}

} // namespace
