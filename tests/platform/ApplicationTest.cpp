#include "Application.h"
#include "StdCtrls.h"

#include "ProgramUnderTest.h"
#include "TestForm.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QWidget>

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

// The layer's tests run as a program of their own, which names no typeface:
// a window built from a definition through the layer alone takes that
// program's name and id, and its fonts are asked for as the definition names
// them, with none of another program's stand-ins.
TEST(Application, ServesAProgramOtherThanTheCalculator)
{
    EXPECT_EQ(ProgramUnderTest().Name, "platform_tests");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.PlatformTests");
    EXPECT_EQ(Application->Title(), "platform_tests") << "from the file name, as any program's";
    TTestForm form;
    form.Load("object Test: TTestForm\n"
              "  Caption = 'Second'\n"
              "  object Label1: TLabel\n"
              "    Caption = 'x'\n"
              "    Font.Name = '華康竹風體W4'\n"
              "  end\n"
              "  object Button1: TButton\n"
              "    Font.Name = 'Some Face'\n"
              "    OnClick = Click\n"
              "  end\n"
              "end\n");
    form.Show();
    EXPECT_EQ(form.Label1->Handle()->font().families(), QStringList{"華康竹風體W4"});
    EXPECT_EQ(form.Button1->Handle()->font().families(), QStringList{"Some Face"});
    static_cast<QAbstractButton *>(form.Button1->Handle())->click();
    EXPECT_EQ(form.clicks, 1);
}

} // namespace
