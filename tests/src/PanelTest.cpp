#include "Assessment.h"
#include "BMI.h"

#include "Modal.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Panel : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        form->Show();
    }

    bool ResultShown() const
    {
        return form->Label7->Handle()->isVisible() || form->Label8->Handle()->isVisible()
               || form->PaintBox1->Handle()->isVisible() || !form->Edit3->Text().empty();
    }
};

TEST_F(Panel, ShowsTheFigureCategoryHealthyWeightAndPicture)
{
    EXPECT_FALSE(ResultShown());
    Analyse("170", "75");
    EXPECT_TRUE(form->Label7->Handle()->isVisible());
    EXPECT_TRUE(form->PaintBox1->Handle()->isVisible());
    EXPECT_FALSE(form->Label8->Handle()->isVisible()) << "a second 分析結果 heading would say nothing new";
    EXPECT_EQ(form->Label7->Caption(), "BMI 25.95");
    EXPECT_EQ(form->Edit3->Text(), "過重 (24 ≦ BMI < 27)，健康體重 54～69 公斤，超出 6 公斤");
    EXPECT_TRUE(form->Edit3->ReadOnly());
    EXPECT_NE(form->Edit3->Hint().find("18 歲以上"), String::npos);
    const QColor overweight = form->Label7->Handle()->palette().color(QPalette::WindowText);
    Analyse("170", "65");
    EXPECT_NE(form->Label7->Handle()->palette().color(QPalette::WindowText), overweight)
        << "each category has a colour of its own";
}

TEST_F(Panel, ImplausibleResultsAskForACheckWithoutCategoryOrPicture)
{
    const struct
    {
        const char *height, *weight, *figure; // no figure where no adult has such an index
    } cases[] = {
        {"300", "65", "BMI 7.22"},
        {"30", "5", "BMI 55.55"},
        {"65", "170", nullptr},
        {"1", "2147483647", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.height) + "/" + c.weight);
        Analyse(c.height, c.weight);
        EXPECT_EQ(BMIValue, BodyMassIndex(StrToInt(c.height), StrToInt(c.weight)));
        EXPECT_EQ(form->Label7->Handle()->isVisible(), c.figure != nullptr);
        if (c.figure) {
            EXPECT_EQ(form->Label7->Caption(), c.figure);
        }
        EXPECT_FALSE(form->PaintBox1->Handle()->isVisible());
        EXPECT_EQ(form->Edit3->Text(), "數值超出常見範圍，請確認身高（公分）與體重（公斤）");
    }
}

// Whatever the figure, it fits its label inside the panel.
TEST_F(Panel, TheWidestFigureShownFitsThePanel)
{
    Analyse("50", "51"); // 204.00, near the highest index on record
    const QRect figure = form->Label7->Handle()->geometry();
    EXPECT_TRUE(form->Label7->Handle()->isVisible());
    EXPECT_LE(figure.right(), form->GroupBox1->Handle()->contentsRect().right());
}

TEST_F(Panel, RefusedFailedAndOutdatedResultsAreCleared)
{
    Analyse("170", "75");
    {
        DialogScript script({DialogScript::Click("OK")});
        Analyse("0", "75");
    }
    EXPECT_FALSE(ResultShown()) << "after a zero";

    Analyse("170", "75");
    {
        DialogScript script({DialogScript::Click("OK")});
        Analyse("170", "75kg");
    }
    EXPECT_FALSE(ResultShown()) << "after text that is no integer";

    Analyse("170", "75");
    Analyse("-170", "75");
    EXPECT_FALSE(form->Label7->Handle()->isVisible()) << "no figure for a negative value";
    EXPECT_EQ(form->Edit3->Text(), "身高與體重須為正整數（公分、公斤）");
    EXPECT_EQ(BMIValue, BodyMassIndex(170, 75));

    Analyse("170", "75");
    static_cast<QLineEdit *>(form->Edit2->Handle())->insert("0");
    EXPECT_FALSE(ResultShown()) << "after an edit";
}

TEST_F(Panel, TheLongestDescriptionFitsItsBox)
{
    const QFontMetrics metrics(form->Edit3->Handle()->font());
    const int room = form->Edit3->Width() - 8; // the frame and the text margins
    // Only texts at least as long as the longest so far can be wider.
    std::size_t longest = 0;
    int widest = 0;
    String widestText;
    for (int height = 50; height <= 272; ++height)
        for (int weight = 2; weight <= 650; ++weight) {
            const String text = DescribeAssessment(Assess(height, weight));
            if (text.size() < longest)
                continue;
            longest = text.size();
            const int width = metrics.horizontalAdvance(QString::fromStdString(text));
            if (width > widest) {
                widest = width;
                widestText = text;
            }
        }
    EXPECT_LE(widest, room) << widestText;
}

// A screen reader hears the result without going to look for it: for a
// moment the result is the description of the control with the focus, and
// the control's own description comes back once the focus moves on or a key
// is pressed there.
TEST_F(Panel, AnnouncesTheResultThroughTheFocusedControl)
{
    QApplication::setActiveWindow(form->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
    QWidget *button = form->Button1->Handle();
    QWidget *height = form->Edit1->Handle();
    const QString heightDescription = height->accessibleDescription();

    button->setFocus();
    Analyse("170", "65");
    EXPECT_EQ(button->accessibleDescription(), "BMI 22.49，正常範圍 (18.5 ≦ BMI < 24)，健康體重 54～69 公斤，在範圍內");
    height->setFocus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button->accessibleDescription(), "");

    // A press through assistive technology leaves the focus in an entry.
    Analyse("-170", "65");
    EXPECT_EQ(height->accessibleDescription(), "身高與體重須為正整數（公分、公斤）");
    QTest::keyClick(height, Qt::Key_End);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(height->accessibleDescription(), heightDescription);

    Analyse("65", "170");
    EXPECT_EQ(height->accessibleDescription(), "數值超出常見範圍，請確認身高（公分）與體重（公斤）")
        << "no figure is announced where none is shown";
}

// A tip in plain words is shown on one line, not wrapped every few characters.
TEST_F(Panel, PlainTipsStayPlainText)
{
    EXPECT_EQ(form->Edit3->Handle()->toolTip(), QString::fromStdString(form->Edit3->Hint()));
    EXPECT_FALSE(Qt::mightBeRichText(form->Edit3->Handle()->toolTip()));
}

class NameLine : public Panel
{
protected:
    void Greet(const QString &name)
    {
        DialogScript script({DialogScript::Click("OK"),
                             [name](QWidget *dialog) {
                                 dialog->findChild<QLineEdit *>()->setText(name);
                                 ClickButton(dialog, "OK");
                             },
                             DialogScript::Click("Yes")});
        form->FormActivate(form.get());
    }
};

TEST_F(NameLine, ShowsTheConfirmedNameAsPlainText)
{
    EXPECT_FALSE(form->Label6->Handle()->isVisible());
    Greet("<b>陳</b>&amp;");
    auto *label = static_cast<QLabel *>(form->Label6->Handle());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "<b>陳</b>&amp;");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->toolTip(), "<p style='white-space:pre-wrap'>&lt;b&gt;陳&lt;/b&gt;&amp;amp;</p>");
    // A screen reader reads the name as typed, not the tip's markup.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description), "<b>陳</b>&amp;");
}

TEST_F(NameLine, ElidesALongNameAndKeepsItWholeInTheTip)
{
    const QString name = QString("陳").repeated(40);
    Greet(name);
    auto *label = static_cast<QLabel *>(form->Label6->Handle());
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_TRUE(label->toolTip().contains(name));
    EXPECT_EQ(UserName, name.toStdString());

    // A long name without spaces is broken into lines for its tip, which
    // would otherwise run off the screen; nothing is lost, not even half of
    // a character outside the Basic Multilingual Plane.
    for (const QString &longName : {QString("9").repeated(255), QString::fromUcs4(U"𠮷").repeated(63)}) {
        Greet(longName);
        const QStringList lines = label->toolTip().split('\n');
        EXPECT_GT(lines.size(), 1);
        for (const QString &line : lines)
            EXPECT_LE(line.toUcs4().size(), 60);
        EXPECT_EQ(lines.join(QString()), longName);
    }
}

TEST_F(NameLine, StaysHiddenForAnEmptyNameAndTheUntouchedDefault)
{
    for (const QString name : {"", "請輸入姓名"}) {
        Greet(name);
        EXPECT_FALSE(form->Label6->Handle()->isVisible()) << name.toStdString();
    }
    Greet("請輸入姓名 ");
    EXPECT_TRUE(form->Label6->Handle()->isVisible()) << "a name the user typed, however like the default";
}

TEST_F(Panel, ScreenReadersGetNamesForTheEntriesAndTheResult)
{
    Analyse("170", "75");
    auto accessible = [](TControl *control, QAccessible::Text which) {
        return QAccessible::queryAccessibleInterface(control->Handle())->text(which);
    };
    EXPECT_EQ(accessible(form->Edit1, QAccessible::Name), "請輸入身高：");
    EXPECT_EQ(accessible(form->Edit2, QAccessible::Name), "請輸入體重：");
    EXPECT_TRUE(accessible(form->Edit1, QAccessible::Description).contains("公分"));
    EXPECT_TRUE(accessible(form->Edit2, QAccessible::Description).contains("公斤"));
    EXPECT_EQ(accessible(form->Label7, QAccessible::Name), "BMI 25.95");
    EXPECT_EQ(accessible(form->Edit3, QAccessible::Name), "分析結果");
    EXPECT_EQ(accessible(form->Edit3, QAccessible::Value), QString::fromStdString(form->Edit3->Text()));
    EXPECT_EQ(accessible(form->Edit3, QAccessible::Description), QString::fromStdString(form->Edit3->Hint()));
    // The result box is read-only for a screen reader's edit commands too.
    const String result = form->Edit3->Text();
    QAccessible::queryAccessibleInterface(form->Edit3->Handle())->setText(QAccessible::Value, "正常");
    EXPECT_EQ(form->Edit3->Text(), result);
}

} // namespace
