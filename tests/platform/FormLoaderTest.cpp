/*
 * Tests the loading of a form from its text definition, both what a good text yields and how a bad
 * one is refused. Most cases start from kGoodForm, swap one line through replaceLine and load the
 * result into a fresh TTestForm. The table of BrokenForm rows drives one parameterized test, which
 * checks the reported line, the message and that the form is left without controls. Two further
 * tests bring a text of their own, for the order of event properties and for a published field
 * that the text never fills.
 */
#include "FormLoader.h"
#include "StdCtrls.h"

#include "TestForm.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <climits>

namespace {

String replaceLine(int line, const String &text)
{
    String source = kGoodForm;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = source.find('\n', start) + 1;
    const std::size_t end = source.find('\n', start);
    // On a last line without a newline, end is npos and the huge count is cut at the end of the
    // string.
    return source.replace(start, end - start, text);
}

TEST(FormLoader, FillsFieldsAndBindsHandlersByName)
{
    TTestForm form;
    form.Load(kGoodForm);
    ASSERT_NE(form.Label1, nullptr);
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Label1->Caption(), "x");
    EXPECT_EQ(form.Label1->Parent(), &form);
    Dispatch(form.Button1->OnClick, form.Button1);
    EXPECT_EQ(form.clicks, 1);
}

// A number property takes every 32-bit number, both ends included: the
// reader passes any number a property might take, and the property's own
// check, which names its limits, refuses the rest (FormLoaderRefuses).
TEST(FormLoader, TakesBothEndsOfThe32BitRange)
{
    for (const int order : {INT_MIN, INT_MAX}) {
        TTestForm form;
        form.Load(replaceLine(8, "    TabOrder = " + std::to_string(order)));
        EXPECT_EQ(form.Button1->TabOrder(), order);
    }
}

struct BrokenForm
{
    int line;
    const char *replacement;
    int errorLine;
    // A part of the message that must appear, not the whole of it.
    const char *says;
};

class FormLoaderRefuses : public ::testing::TestWithParam<BrokenForm> {};

TEST_P(FormLoaderRefuses, NamesTheLineAndLeavesNoHalfBuiltWindow)
{
    const BrokenForm &broken = GetParam();
    TTestForm form;
    try {
        form.Load(replaceLine(broken.line, broken.replacement));
        FAIL() << "loaded with line " << broken.line << " as " << broken.replacement;
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Line, broken.errorLine) << e.Message;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must open with the form's name and the line.
        EXPECT_EQ(e.Message.rfind("TEST line " + std::to_string(broken.errorLine) + ": ", 0), 0u) << e.Message;
        EXPECT_NE(e.Message.find(broken.says), String::npos) << e.Message;
    }
    EXPECT_TRUE(form.Controls().empty());
    EXPECT_TRUE(form.Handle()->findChildren<QWidget *>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Definitions, FormLoaderRefuses, ::testing::Values(
    BrokenForm{4, "  object Label1: TPanel", 4, "unknown class TPanel"},
    BrokenForm{1, "object Test: TNoSuchForm", 1, "unknown class TNoSuchForm"},
    BrokenForm{1, "object Test: TLabel", 1, "unknown class TLabel"},
    BrokenForm{5, "    Foo = 1", 5, "TLabel has no property Foo"},
    BrokenForm{2, "  TabOrder = 1", 2, "TTestForm has no property TabOrder"},
    BrokenForm{5, "    Color = clPurple", 5, "unknown colour clPurple"},
    BrokenForm{5, "    AutoSize = Yes", 5, "True or False"},
    BrokenForm{5, "    Caption = 5", 5, "expects a text"},
    BrokenForm{5, "    Font.Height = 0", 5, "Font.Height must lie between 1 and 1000"},
    BrokenForm{2, "  Width = 40000", 2, "Width must lie between 0 and 32767"},
    BrokenForm{2, "  Width = 2147483648", 2, "Width must lie between 0 and 32767"},
    BrokenForm{8, "    TabOrder = -2147483649", 8, "TabOrder must lie between -2147483648 and 2147483647"},
    BrokenForm{8, "    TabOrder = 2147483648", 8, "TabOrder must lie between -2147483648 and 2147483647"},
    BrokenForm{2, "  PixelsPerInch = 0", 2, "PixelsPerInch must lie between"},
    BrokenForm{5, "    Font.Style = [fsWavy]", 5, "fsWavy"},
    BrokenForm{8, "    OnClick = Clack", 8, "no published handler Clack"},
    BrokenForm{4, "  object Label2: TLabel", 4, "no published field Label2"},
    BrokenForm{4, "  object Label1: TEdit", 4, "is a TLabel, not a TEdit"},
    BrokenForm{7, "  object Label1: TLabel", 7, "second component is named Label1"},
    BrokenForm{5, "    object Label1: TLabel\n    end", 5, "second component is named Label1"},
    BrokenForm{7, "  object Label9: TLabel", 7, "no published field Label9"}));

// An event property that comes before the values that would raise it: no
// handler runs while the definition loads, when fields may still be empty.
TEST(FormLoader, RunsNoHandlerWhileTheDefinitionLoads)
{
    struct TChangeForm : TForm
    {
        TEdit *Edit1 = nullptr;
        TLabel *Label1 = nullptr;
        int changes = 0;
        bool sawEmptyField = false;
        TChangeForm() : TForm(nullptr) {}
        void Changed(TObject *)
        {
            ++changes;
            sawEmptyField |= Edit1 == nullptr || Label1 == nullptr;
        }
    } form;
    TFormLoader::Load(form, "TEST", "TChangeForm",
                      "object Test: TChangeForm\n"
                      "  object Edit1: TEdit\n"
                      "    OnChange = Changed\n"
                      "    Text = '170'\n"
                      "  end\n"
                      "  object Label1: TLabel\n"
                      "  end\n"
                      "end\n",
                      {Field("Edit1", form.Edit1), Field("Label1", form.Label1),
                       TPublished{"Changed", {}, {}, [&form](TObject *s) { form.Changed(s); }}});
    EXPECT_EQ(form.changes, 0);
    EXPECT_FALSE(form.sawEmptyField);
    EXPECT_EQ(form.Edit1->Text(), "170");
    // Once loaded, a change is heard.
    form.Edit1->SetText("65");
    EXPECT_EQ(form.changes, 1);
    EXPECT_FALSE(form.sawEmptyField);
}

TEST(FormLoader, RefusesADefinitionThatLeavesAPublishedFieldEmpty)
{
    TTestForm form;
    const String source =
        "object Test: TTestForm\n"
        "  object Label1: TLabel\n"
        "  end\n"
        "end\n";
    try {
        form.Load(source);
        FAIL();
    } catch (const EReadError &e) {
        // No single line is wrong here, so the error points at the form's own object line.
        EXPECT_EQ(e.Line, 1);
        EXPECT_NE(e.Message.find("no TButton Button1"), String::npos) << e.Message;
    }
    // The text does declare Label1, yet after the refusal its field must be null, leaving no
    // pointer to a control of the failed load.
    EXPECT_EQ(form.Label1, nullptr);
}

} // namespace
