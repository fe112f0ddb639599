#include "FormLoader.h"
#include "Forms.h"
#include "StdCtrls.h"

#include "TestForm.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A choice of two, neither chosen at first, whose choosing is heard.
class TChoiceForm : public TForm
{
public:
    TRadioButton *RadioButton1 = nullptr;
    TRadioButton *RadioButton2 = nullptr;
    int chosen = 0;

    TChoiceForm() : TForm(nullptr)
    {
        TFormLoader::Load(*this, "TEST", "TChoiceForm",
                          "object Test: TChoiceForm\n"
                          "  Width = 200\n"
                          "  Height = 100\n"
                          "  object RadioButton1: TRadioButton\n"
                          "    Left = 8\n"
                          "    Width = 60\n"
                          "    Height = 20\n"
                          "    Caption = '男'\n"
                          "    OnClick = Chosen\n"
                          "  end\n"
                          "  object RadioButton2: TRadioButton\n"
                          "    Left = 80\n"
                          "    Width = 60\n"
                          "    Height = 20\n"
                          "    Caption = '女'\n"
                          "    Checked = False\n"
                          "    OnClick = Chosen\n"
                          "  end\n"
                          "end\n",
                          {Field("RadioButton1", RadioButton1), Field("RadioButton2", RadioButton2),
                           Handler("Chosen", &TChoiceForm::Chosen)});
    }
    void Chosen(TObject *) { ++chosen; }
};

TEST(RadioButton, EveryRouteThatChoosesItIsHeardOnce)
{
    TChoiceForm form;
    form.Show();
    auto *male = static_cast<QRadioButton *>(form.RadioButton1->Handle());
    auto *female = static_cast<QRadioButton *>(form.RadioButton2->Handle());
    EXPECT_EQ(male->text(), "男");
    EXPECT_FALSE(form.RadioButton1->Checked());
    EXPECT_FALSE(form.RadioButton2->Checked());
    EXPECT_EQ(form.chosen, 0) << "loading chose nothing";

    QTest::mouseClick(male, Qt::LeftButton);
    EXPECT_TRUE(form.RadioButton1->Checked());
    EXPECT_EQ(form.chosen, 1);
    QTest::mouseClick(male, Qt::LeftButton);
    EXPECT_EQ(form.chosen, 1) << "choosing the chosen one again changes nothing";

    female->setFocus();
    QTest::keyClick(female, Qt::Key_Space);
    EXPECT_TRUE(form.RadioButton2->Checked());
    EXPECT_FALSE(form.RadioButton1->Checked()) << "one choice of a group";
    EXPECT_EQ(form.chosen, 2);

    QAccessible::queryAccessibleInterface(male)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    QTRY_COMPARE(form.chosen, 3);
    EXPECT_TRUE(form.RadioButton1->Checked());

    form.RadioButton2->SetChecked(true);
    EXPECT_EQ(form.chosen, 4) << "the program's choice is heard as the user's";
    form.RadioButton2->SetChecked(false);
    EXPECT_FALSE(form.RadioButton1->Checked());
    EXPECT_FALSE(form.RadioButton2->Checked()) << "the program can leave none chosen";
    EXPECT_EQ(form.chosen, 4);
}

// A box holding far more than anyone types (a megabyte pasted in) keeps its
// cursor still: Qt draws the whole text on every blink, a quarter of a
// second each. It still holds the whole text, and a short text blinks.
TEST(Edit, HoldingAMegabyteItCostsNothingWhileItWaits)
{
    class TEditForm : public TForm
    {
    public:
        TEdit *Edit1 = nullptr;
        TEditForm() : TForm(nullptr)
        {
            TFormLoader::Load(*this, "TEST", "TEditForm",
                              "object Test: TEditForm\n"
                              "  Width = 200\n"
                              "  Height = 60\n"
                              "  object Edit1: TEdit\n"
                              "    Width = 120\n"
                              "  end\n"
                              "end\n",
                              {Field("Edit1", Edit1)});
        }
    };
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(100);
    TEditForm form;
    form.Show();
    auto *edit = static_cast<QLineEdit *>(form.Edit1->Handle());
    edit->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window()));

    class TPaintCounter : public QObject
    {
    public:
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    edit->installEventFilter(&counter);
    auto paintsWhileWaiting = [&] {
        // The repaint that the new text asks for, and nothing more: a box
        // that blinks is never idle.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        counter.paints = 0;
        // Time itself is what is tested here: five blinks' worth of it.
        QTest::qWait(500);
        return counter.paints;
    };

    form.Edit1->SetText("170");
    EXPECT_GT(paintsWhileWaiting(), 0) << "a short text's cursor blinks";
    const String megabyte(1 << 20, '7');
    form.Edit1->SetText(megabyte);
    EXPECT_EQ(paintsWhileWaiting(), 0);
    EXPECT_EQ(form.Edit1->Text(), megabyte);
    form.Edit1->SetText("170");
    EXPECT_GT(paintsWhileWaiting(), 0) << "blinking again once the text is short";
    QApplication::setCursorFlashTime(flashTime);
}

// A caption's "&" marks its mnemonic, which Alt and the letter press; a
// screen reader hears the caption without it, and without the "(&D)" that
// a Chinese caption adds for its letter, but is told the shortcut.
TEST(Button, AMnemonicIsPressedWithAltAndNotHeardInTheName)
{
    const struct
    {
        const char *caption;
        const char *heard;
        const char *shortcut;
    } cases[] = {
        {"刪除所選(&D)", "刪除所選", "Alt+D"},
        {"匯入 CSV(&I)…", "匯入 CSV…", "Alt+I"},
        {"&Save", "Save", "Alt+S"},
        {"Fish && &Chips", "Fish & Chips", "Alt+C"},
        {"A && B", "A & B", ""},
        {"(x)", "(x)", ""},
    };
    for (const auto &c : cases) {
        TTestForm form;
        form.Load(String("object Test: TTestForm\n  object Label1: TLabel\n  end\n  object Button1: TButton\n"
                         "    Caption = '")
                  + c.caption + "'\n    OnClick = Click\n  end\nend\n");
        QWidget *button = form.Button1->Handle();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.heard)) << c.caption;
        const QKeySequence mnemonic = QKeySequence::mnemonic(static_cast<QPushButton *>(button)->text());
        EXPECT_EQ(mnemonic.toString(), QString::fromUtf8(c.shortcut)) << c.caption;
        if (mnemonic.isEmpty())
            continue;
        form.Show();
        QApplication::setActiveWindow(form.Handle());
        QTest::keyClick(form.Handle(), mnemonic[0].key(), Qt::AltModifier);
        // The button presses itself as a click is drawn, a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.clicks == 1; })) << c.caption;
    }
}

} // namespace
