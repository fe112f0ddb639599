#include "FormLoader.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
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

} // namespace
