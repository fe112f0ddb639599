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

} // namespace
