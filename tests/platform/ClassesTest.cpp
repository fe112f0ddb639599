#include "Classes.h"
#include "Application.h"

#include "Modal.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

// No exception can leave the dispatch to a handler into the toolkit's event loop.
static_assert(noexcept(Dispatch(std::declval<const TNotifyEvent &>(), nullptr)),
              "Dispatch must catch everything a handler throws");

// A handler that throws is reported in a stop box captioned with the title,
// and the caller goes on.
TEST(Dispatch, ReportsWhatLeavesAHandlerAndGoesOn)
{
    const std::pair<TNotifyEvent, QString> cases[] = {
        {[](TObject *) { throw EConvertError("' 1 ' is not a valid integer value"); },
         "' 1 ' is not a valid integer value."},
        {[](TObject *) { throw std::runtime_error("%s%n"); }, "%s%n."},
    };
    for (const auto &[handler, text] : cases) {
        SeenDialog seen;
        AnswerNextModal(seen, "OK");
        Dispatch(handler, nullptr);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.caption.toStdString(), Application->Title());
        EXPECT_TRUE(seen.critical);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
    }
}

TEST(Dispatch, TheLastNetCatchesWhatAnEventThrows)
{
    SeenDialog seen;
    AnswerNextModal(seen, "OK");
    bool done = false;
    QTimer::singleShot(0, [] { throw Exception("from a timer"); });
    QTimer::singleShot(50, [&done] { done = true; });
    while (!done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(seen.text, "from a timer.");
}

// The object model knows the application only as the handler it installed:
// what leaves a handler goes there, and once it is ending no handler starts.
TEST(Dispatch, GoesThroughTheInstalledHandler)
{
    struct TRecorder : TDispatchHandler
    {
        bool ending = false;
        int reports = 0;
        bool Terminated() const override { return ending; }
        void HandleException(std::exception_ptr) noexcept override { ++reports; }
    } recorder;
    int runs = 0;
    const TNotifyEvent throwing = [&runs](TObject *) {
        ++runs;
        throw Exception("x");
    };
    SetDispatchHandler(&recorder);
    Dispatch(throwing, nullptr);
    recorder.ending = true;
    Dispatch(throwing, nullptr);
    SetDispatchHandler(Application);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(recorder.reports, 1);
}

// With no handler installed, handlers run and what leaves one is written to
// the standard error, never shown and never passed on.
TEST(Dispatch, WithNoHandlerInstalledWritesWhatLeavesAHandlerToStandardError)
{
    int runs = 0;
    const TNotifyEvent handlers[] = {
        [&runs](TObject *) { ++runs; },
        [&runs](TObject *) {
            ++runs;
            throw EConvertError("'x' is not a valid integer value");
        },
        [&runs](TObject *) {
            ++runs;
            throw 42;
        },
    };
    SetDispatchHandler(nullptr);
    ::testing::internal::CaptureStderr();
    for (const TNotifyEvent &handler : handlers)
        Dispatch(handler, nullptr);
    const std::string written = ::testing::internal::GetCapturedStderr();
    SetDispatchHandler(Application);
    ProcessEventsUntilIdle();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(written, "'x' is not a valid integer value\nAn exception of an unknown kind was raised\n");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
