// However the application is asked to end while one of its dialogs is up,
// that dialog goes, no other opens, the handler waiting in it stops without
// a report and the event loop returns. An application ends only once, so
// ctest runs each case in a process of its own.
#include "BMI.h"
#include "Dialogs.h"

#include "Modal.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Ending
{
    const char *name;
    std::size_t dialog; // how many dialogs are answered before the end comes
    std::function<void()> end;
};

void analyse(const String &height)
{
    QTimer::singleShot(0, [height] {
        Form1->Edit1->SetText(height);
        static_cast<QPushButton *>(Form1->Button1->Handle())->click();
    });
}

class Termination : public ::testing::TestWithParam<Ending>
{
};

TEST_P(Termination, EndsTheRunFromInsideAnyDialog)
{
    const Ending &ending = GetParam();
    // The greeting, then the two messages that an analysis may show.
    const std::vector<DialogScript::Step> answers = {
        DialogScript::Click("OK"),
        DialogScript::Click("OK"),
        [](QWidget *dialog) {
            ClickButton(dialog, "Yes");
            analyse("0");
        },
        [](QWidget *dialog) {
            ClickButton(dialog, "OK");
            analyse("abc");
        },
    };
    std::vector<DialogScript::Step> steps(answers.begin(), answers.begin() + ending.dialog);
    steps.push_back([&ending](QWidget *) { ending.end(); });

    Application->CreateForm(Form1);
    {
        DialogScript script(steps);
        Application->Run();
        QApplication::processEvents();
        ASSERT_EQ(script.seen.size(), ending.dialog + 1) << "a dialog opened after the end began";
    }
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr) << "the windows are destroyed";
    // From now on a dialog does not open at all.
    EXPECT_THROW(ShowMessage("too late"), EAbort);
    EXPECT_THROW(Application->MessageBox("too late", "", MB_YESNO), EAbort);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Termination,
    ::testing::Values(Ending{"TerminateInTheGreeting", 0, [] { Application->Terminate(); }},
                      // What the session manager sends when the desktop session ends.
                      Ending{"QuitRequestInTheNameBox", 1,
                             [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); }},
                      Ending{"SigtermInTheConfirmation", 2, [] { std::raise(SIGTERM); }},
                      Ending{"SighupInTheEnterValuesMessage", 3, [] { std::raise(SIGHUP); }},
                      Ending{"SigintInTheConversionReport", 4, [] { std::raise(SIGINT); }}),
    [](const ::testing::TestParamInfo<Ending> &info) { return std::string(info.param.name); });

// Qt's X11 plugin calls exit(1) from inside the event loop when its
// connection breaks, and a library may do the same. The static destructors
// that exit runs come after Qt's own static objects are gone, so none of
// them may destroy a window: the window and its controls are left to the
// end of the process.
bool exiting = false;

TEST(ExitFromTheEventLoop, DestroysNoControlOnTheWayOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Application->CreateForm(Form1);
            QObject::connect(Form1->Edit1->Handle(), &QObject::destroyed, [] {
                if (!exiting)
                    return;
                std::fputs("an edit box was destroyed while the process exited\n", stderr);
                std::_Exit(2);
            });
            QTimer::singleShot(0, [] {
                // Registered last, so it runs first: before any static destructor.
                std::atexit([] { exiting = true; });
                std::exit(3);
            });
            Application->Run();
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
