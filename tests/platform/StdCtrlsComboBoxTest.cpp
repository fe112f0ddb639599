#include "FormLoader.h"
#include "Forms.h"
#include "StdCtrls.h"

#include "Modal.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A list named by its label, and an edit box to take the focus elsewhere.
class TChoiceListForm : public TForm
{
public:
    TLabel *Label1 = nullptr;
    TComboBox *ComboBox1 = nullptr;
    int changes = 0;
    String heard; // the text that the last change left chosen

    TChoiceListForm() : TForm(nullptr)
    {
        TFormLoader::Load(*this, "TEST", "TChoiceListForm",
                          "object Test: TChoiceListForm\n"
                          "  Width = 300\n"
                          "  Height = 120\n"
                          "  object Label1: TLabel\n"
                          "    Left = 8\n"
                          "    Caption = '單位：'\n"
                          "    FocusControl = ComboBox1\n"
                          "  end\n"
                          "  object ComboBox1: TComboBox\n"
                          "    Left = 80\n"
                          "    Top = 8\n"
                          "    Width = 200\n"
                          "    Height = 4\n"
                          "    TabOrder = 0\n"
                          "    Hint = '選擇單位'\n"
                          "    OnChange = Changed\n"
                          "  end\n"
                          "end\n",
                          {Field("Label1", Label1), Field("ComboBox1", ComboBox1),
                           Handler("Changed", &TChoiceListForm::Changed)});
    }
    void Changed(TObject *)
    {
        ++changes;
        heard = ComboBox1->Text();
    }
    QComboBox *Combo() const { return ComboBox1->HandleAs<QComboBox>(); }
};

const std::vector<String> kItems = {"公斤", "A&B", "Beta", "<b>x</b>", "磅", "שלום"};

class ComboBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.Show();
        form.ComboBox1->SetItems(kItems);
        QApplication::setActiveWindow(form.Handle());
        form.Combo()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Handle()));
    }

    TChoiceListForm form;
};

TEST_F(ComboBox, TheProgramFillsAndChoosesWithoutBeingHeard)
{
    TComboBox &list = *form.ComboBox1;
    EXPECT_EQ(list.Items(), kItems);
    EXPECT_EQ(list.ItemIndex(), -1) << "filling chooses nothing";
    EXPECT_EQ(list.Text(), "");
    list.SetItemIndex(4);
    EXPECT_EQ(list.Text(), "磅");
    list.SetItemIndex(-1);
    EXPECT_EQ(list.Text(), "");
    list.SetItemIndex(2);
    list.SetItems({"一", "二"});
    EXPECT_EQ(list.ItemIndex(), -1) << "new items, no choice";
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.changes, 0);
    // Never shorter than one line: the field that shows the chosen item
    // holds a line of the list's font.
    QComboBox *combo = form.Combo();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    EXPECT_GE(field.height(), combo->fontMetrics().height()) << "never shorter than one line";
}

TEST_F(ComboBox, EveryRouteOfTheUsersChoiceIsHeardOnce)
{
    QComboBox *combo = form.Combo();
    // The keys: an arrow moves the choice, a letter jumps to the item it begins.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(form.changes, 1);
    EXPECT_EQ(form.heard, "公斤");
    TypeText(combo, "磅");
    EXPECT_EQ(form.changes, 2);
    EXPECT_EQ(form.heard, "磅");
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(form.heard, "<b>x</b>");
    EXPECT_EQ(form.changes, 3);
    QTest::keyClick(combo, Qt::Key_Home);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(form.changes, 4) << "Home moved to the first; Up there is no change";
    EXPECT_EQ(form.ComboBox1->ItemIndex(), 0);

    // The mouse: a click opens the list and a click on an item chooses it.
    QAbstractItemView *view = combo->view();
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect beta = view->visualRect(view->model()->index(2, 0));
    // The open list takes no click for a double click's time, so that the
    // release of the click that opened it chooses nothing.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, beta.center());
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.ComboBox1->ItemIndex(), 2);
    EXPECT_EQ(form.changes, 5);

    // Assistive technology opens the list with its press action, and the
    // keys it sends there choose.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(combo);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    EXPECT_TRUE(accessible->state().expanded);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(form.changes, 5) << "moving in the open list is no choice yet";
    QTest::keyClick(view, Qt::Key_Return);
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.heard, "<b>x</b>");
    EXPECT_EQ(form.changes, 6);

    // Choosing the chosen item again is no change.
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Return);
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.changes, 6);
}

TEST_F(ComboBox, ADisabledListTakesNoChoiceByAnyRoute)
{
    QComboBox *combo = form.Combo();
    form.ComboBox1->SetEnabled(false);
    QTest::keyClick(combo, Qt::Key_Down);
    TypeText(combo, "B");
    QTest::mouseClick(combo, Qt::LeftButton);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(combo);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ProcessEventsUntilIdle();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(form.ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(form.changes, 0);
}

// A screen reader names the list by its label, as it names an edit box,
// and reads the chosen item as its value and the items in its list.
TEST_F(ComboBox, AScreenReaderHearsTheLabelTheChoiceAndTheItems)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form.Combo());
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), "單位：");
    EXPECT_EQ(accessible->text(QAccessible::Value), "");
    EXPECT_EQ(accessible->text(QAccessible::Description), "選擇單位");
    form.ComboBox1->SetItemIndex(1);
    EXPECT_EQ(accessible->text(QAccessible::Name), "單位：") << "still the label once an item is chosen";
    EXPECT_EQ(accessible->text(QAccessible::Value), "A&B");
    EXPECT_FALSE(accessible->state().expanded);

    ASSERT_EQ(accessible->childCount(), 1);
    QAccessibleInterface *items = accessible->child(0);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(accessible->indexOfChild(items), 0);
    ASSERT_EQ(items->childCount(), int(kItems.size()));
    for (int i = 0; i < items->childCount(); ++i)
        EXPECT_EQ(items->child(i)->text(QAccessible::Name).toStdString(), kItems[std::size_t(i)]);
}

// An item shows as written: an ampersand is no mnemonic and a tag no
// markup, in the closed list and in the open one, so each draws wider than
// the text without it.
TEST_F(ComboBox, ItemsShowAsWritten)
{
    QComboBox *combo = form.Combo();
    form.ComboBox1->SetItems({"A&B", "AB", "<b>x</b>", "x", ""});
    // The columns in which an image differs from the one with the empty item.
    auto inkWidth = [](const QImage &image, const QImage &empty) {
        int columns = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != empty.pixel(x, y)) {
                    ++columns;
                    break;
                }
        return columns;
    };
    auto closed = [&](int index) {
        form.ComboBox1->SetItemIndex(index);
        return combo->grab().toImage();
    };
    QAbstractItemView *view = combo->view();
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QImage list = view->viewport()->grab().toImage();
    auto open = [&](int index) { return list.copy(view->visualRect(view->model()->index(index, 0))); };
    combo->hidePopup();
    const QImage emptyClosed = closed(4);
    const QImage emptyOpen = open(4);
    for (const int index : {0, 2}) {
        const String item = form.ComboBox1->Items()[std::size_t(index)];
        EXPECT_GT(inkWidth(closed(index), emptyClosed), inkWidth(closed(index + 1), emptyClosed)) << item;
        EXPECT_GT(inkWidth(open(index), emptyOpen), inkWidth(open(index + 1), emptyOpen)) << item;
    }
}

TEST(ComboBoxDefinition, RefusesAPropertyItDoesNotHaveNamingTheLine)
{
    struct TBadForm : TForm
    {
        TComboBox *ComboBox1 = nullptr;
        TBadForm() : TForm(nullptr) {}
    } bad;
    try {
        TFormLoader::Load(bad, "TEST", "TBadForm",
                          "object Test: TBadForm\n"
                          "  object ComboBox1: TComboBox\n"
                          "    Width = 100\n"
                          "    Text = '公斤'\n"
                          "  end\n"
                          "end\n",
                          {Field("ComboBox1", bad.ComboBox1)});
        FAIL() << "a list took a text of its own";
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Line, 4);
        EXPECT_EQ(e.Message, "TEST line 4: TComboBox has no property Text");
    }
    EXPECT_TRUE(bad.Controls().empty());
}

// Choosing an item the list does not have is a fault of the caller, which
// stops the program saying what to do, in this build too.
TEST(ComboBoxDeathTest, ChoosingAnItemItDoesNotHaveStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TChoiceListForm form;
    form.ComboBox1->SetItems({"公斤"});
    EXPECT_DEATH(form.ComboBox1->SetItemIndex(1), "TComboBox ComboBox1 has no item 1 of 1: set Items first");
}

} // namespace
