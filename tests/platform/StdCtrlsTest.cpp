#include "FormLoader.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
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

} // namespace
