#include "Application.h"
#include "Forms.h"

#include "TestForm.h"

#include <QApplication>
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

} // namespace
