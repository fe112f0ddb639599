#include "Application.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

// No exception can leave the report of one into the toolkit's event loop.
static_assert(noexcept(Application->HandleException(std::exception_ptr())),
              "reporting an exception must not throw one");

TEST(Application, TitleFollowsTheProgramFileName)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C:/WORK/WEIGHT.EXE", "Weight"},
        {"/usr/bin/BMI", "Bmi"},
        {"/usr/bin/bmi", "bmi"},
        {"/opt/My.Program.bin", "My"},
        {"ÄBC", "Äbc"},
        {"/x/.hidden", ""},
    };
    for (const auto &[path, title] : cases)
        EXPECT_EQ(TitleFromFileName(path), title) << path;
}

TEST(Application, ReportAppendsAPeriodOnlyAfterCharactersThatSortAfterIt)
{
    const std::pair<const char *, const char *> cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"done.", "done."},
        {"why!", "why!"},
        {"dash-", "dash-"},
        {"blank ", "blank "},
        {"slash/", "slash/."},
        {"分析", "分析."},
        {"", ""},
    };
    for (const auto &[message, text] : cases)
        EXPECT_EQ(ExceptionReportText(message), text) << message;
}

} // namespace
