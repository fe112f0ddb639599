#include "Application.h"
#include "FormLoader.h"
#include "StdCtrls.h"

#include "Modal.h"
#include "ProgramUnderTest.h"
#include "TestForm.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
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

TEST(Application, ReportAppendsAPeriodOnlyWhereNoSentenceEndsAlready)
{
    const std::pair<const char *, const char *> cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"done.", "done."},
        {"why!", "why!"},
        {"dash-", "dash-"},
        {"blank ", "blank "},
        {"slash/", "slash/."},
        {"分析", "分析."},
        {"無法讀取。", "無法讀取。"},
        {"真的嗎？", "真的嗎？"},
        {"停！", "停！"},
        {"第二版．", "第二版．"},
        {"「無法讀取。」", "「無法讀取。」."},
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

// A form that cannot be built: its definition is not among the program's
// resources, or has a property its class does not know.
class TUnloadableForm : public TForm
{
public:
    static inline bool resourceMissing = false;

    explicit TUnloadableForm(TComponent *owner) : TForm(owner)
    {
        if (resourceMissing)
            LoadFromResource("TNOSUCHFORM", {});
        else
            TFormLoader::Load(*this, "TUNLOADABLEFORM", "TUnloadableForm",
                              "object Test: TUnloadableForm\n  Wide = 1\nend\n", {});
    }
};

// The program cannot go on without its window: the report box shows what
// is wrong, and once it is answered the program ends with status 1. The
// answerer writes what the box showed, so the order is seen too.
TEST(ApplicationDeathTest, AFormThatCannotBeBuiltEndsWithStatus1AfterItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<bool, const char *> cases[] = {
        {false, "shown: TUNLOADABLEFORM line 2: TUnloadableForm has no property Wide"},
        {true, "shown: [^\n]*form definition TNOSUCHFORM is not among the program's resources"},
    };
    for (const auto &[missing, says] : cases) {
        EXPECT_EXIT(
            {
                TUnloadableForm::resourceMissing = missing;
                WhenModal([](QWidget *dialog) {
                    std::fprintf(stderr, "shown: %s\n", Describe(dialog).text.toStdString().c_str());
                    ClickButton(dialog, "OK");
                });
                TUnloadableForm *form = nullptr;
                Application->CreateForm(form);
            },
            ::testing::ExitedWithCode(1), says);
    }
}

} // namespace
