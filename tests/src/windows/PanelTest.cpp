#include "Assessment.h"
#include "Words.h"
#include "BMI.h"

#include "Modal.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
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
    EXPECT_EQ(form->Edit3->Text(), "過重 (24 ≦ BMI < 27)，健康體重 53.5～69.3 公斤，超出 5.7 公斤");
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
    auto measure = [&](const String &text) {
        if (text.size() < longest)
            return;
        longest = text.size();
        const int width = metrics.horizontalAdvance(QString::fromStdString(text));
        if (width > widest) {
            widest = width;
            widestText = text;
        }
    };
    for (int height = 50; height <= 272; ++height)
        for (int weight = 2; weight <= 650; ++weight)
            measure(DescribeAssessment(Assess(height * 10, weight * 10)));
    // Every row of the children's table, at the heights and weights of children.
    for (TSex sex : {TSex::Male, TSex::Female})
        for (int age = 2; age < 18; ++age)
            for (const char *months : {"0", "6"}) {
                const TPerson child = ReadPerson(std::to_string(age), months, sex, "");
                for (int height = 50; height <= 200; ++height)
                    for (int weight = 2; weight <= 150; ++weight)
                        measure(DescribeAssessment(Assess(height * 10, weight * 10, child)));
            }
    // Each line said in place of a category.
    for (const TPerson &person : {ReadPerson("x", "", TSex::None, ""), ReadPerson("1", "x", TSex::None, ""),
                                  ReadPerson("", "1", TSex::None, ""), ReadPerson("1", "", TSex::None, "x"),
                                  ReadPerson("1", "", TSex::None, ""), ReadPerson("10", "", TSex::None, "")})
        measure(DescribeAssessment(Assess(1700, 650, person)));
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
    EXPECT_EQ(button->accessibleDescription(), "BMI 22.49，正常範圍 (18.5 ≦ BMI < 24)，健康體重 53.5～69.3 公斤，在範圍內，"
                                               "依成人標準。未滿 18 歲請填年齡與性別");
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

    // A child's result names the row of the standard, and the waist's line follows.
    form->Edit4->SetText("7");
    form->Edit5->SetText("6");
    form->RadioButton2->SetChecked(true);
    form->Edit6->SetText("60");
    Analyse("125", "25");
    EXPECT_EQ(height->accessibleDescription(), "BMI 16.00，正常範圍 (13.7 ≦ BMI < 18)，健康體重 21.5～28.1 公斤，在範圍內，"
                                               "依兒童及青少年標準（女生 7.5 歲）。兒童及青少年的腰圍在此沒有判斷標準");
}

// Assistive technology is told what each part is: the window a frame named
// by its caption, the band picture a picture described in words once it
// shows a result, and a box the user cannot edit one that refuses editing.
TEST_F(Panel, TellsAssistiveTechnologyWhatEachPartIs)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form->Handle());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Form1");

    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(form->PaintBox1->Handle());
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    Analyse("170", "65");
    EXPECT_TRUE(picture->text(QAccessible::Description).startsWith("BMI 分類圖，分類依衛生福利部國民健康署成人標準"))
        << picture->text(QAccessible::Description).toStdString();
    form->Edit2->SetText("66");
    EXPECT_EQ(picture->text(QAccessible::Description), "") << "a picture no longer shown describes nothing";

    QAccessibleInterface *result = QAccessible::queryAccessibleInterface(form->Edit3->Handle());
    QAccessibleInterface *height = QAccessible::queryAccessibleInterface(form->Edit1->Handle());
    EXPECT_EQ(result->editableTextInterface(), nullptr);
    EXPECT_TRUE(result->state().readOnly);
    ASSERT_NE(height->editableTextInterface(), nullptr);
    height->editableTextInterface()->replaceText(0, height->textInterface()->characterCount(), "181");
    EXPECT_EQ(form->Edit1->Text(), "181");
    EXPECT_EQ(height->textInterface()->text(0, 3), "181");
    form->Edit1->SetEnabled(false);
    EXPECT_EQ(height->editableTextInterface(), nullptr);
    height->setText(QAccessible::Value, "999");
    EXPECT_EQ(form->Edit1->Text(), "181");
}

// Before any result the result box says in grey what will appear there.
TEST_F(Panel, TheResultBoxSaysWhatWillAppearThere)
{
    auto *box = static_cast<QLineEdit *>(form->Edit3->Handle());
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(box->placeholderText(), "輸入身高與體重後按「分析」");
    Analyse("170", "65");
    EXPECT_NE(box->text(), "");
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

// The leftmost column holding ink of the picture, or its width when it is blank.
int LeftmostInk(const QImage &image)
{
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return image.width();
}

// Whatever its direction, a name starts at the line's leading edge, its own
// text isolated, and a long one is cut at its logical end, where 「…」
// stands; a screen reader hears the whole name.
TEST_F(NameLine, ShowsAnyNameFromTheLeadingEdgeCutAtItsLogicalEnd)
{
    const QString rtl = QStringLiteral("שלום עליכם");
    const QString mixed = QStringLiteral("مريم 陳 שלום עליכם");
    const QString emoji = QStringLiteral("👨\u200d👩\u200d👧 王小明");
    const QString names[] = {rtl, mixed, emoji, QStringLiteral("陳大文"), QStringLiteral("Ali"),
                             rtl.repeated(6), mixed.repeated(4), emoji.repeated(5), QString("陳").repeated(40)};
    auto *label = static_cast<QLabel *>(form->Label6->Handle());
    for (const QString &name : names) {
        Greet(name);
        // A name that runs right to left is set apart from the window's
        // left-to-right line; any other runs with it.
        const QString shown = label->text();
        const bool isolated = shown.startsWith(QStringLiteral("\u200E\u2068")) && shown.endsWith(QChar(0x2069));
        EXPECT_EQ(isolated, name.isRightToLeft()) << name.toStdString();
        const QString inner = isolated ? shown.mid(2, shown.size() - 3) : shown;
        if (inner != name) {
            EXPECT_TRUE(inner.endsWith(QChar(0x2026))) << name.toStdString();
            EXPECT_TRUE(name.startsWith(inner.chopped(1))) << name.toStdString();
            EXPECT_GT(inner.size(), 1) << name.toStdString();
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width()) << name.toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), name) << name.toStdString();
        EXPECT_LT(LeftmostInk(label->grab().toImage()), 8) << name.toStdString();
    }
}

// An emoji in a name is drawn in its own colours, not in the line's green.
TEST_F(NameLine, ShowsEmojiInColour)
{
    Greet("😀 王小明");
    const QImage image = form->Label6->Handle()->grab().toImage();
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            yellow += c.saturation() > 100 && c.value() > 150 && c.hue() >= 35 && c.hue() <= 60;
        }
    EXPECT_GT(yellow, 10);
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
    // Each entry is named by its label and tells its unit.
    const struct
    {
        TControl *entry;
        const char *name, *unit;
    } entries[] = {
        {form->Edit1, "請輸入身高：", "公分"}, {form->Edit2, "請輸入體重：", "公斤"},
        {form->Edit4, "年齡：", "歲"},         {form->Edit5, "個月", "月數"},
        {form->Edit6, "請輸入腰圍：", "公分"},
    };
    for (const auto &[entry, name, unit] : entries) {
        EXPECT_EQ(accessible(entry, QAccessible::Name), name) << entry->Name();
        EXPECT_TRUE(accessible(entry, QAccessible::Description).contains(unit)) << entry->Name();
    }
    for (TRadioButton *sex : {form->RadioButton1, form->RadioButton2}) {
        EXPECT_EQ(accessible(sex, QAccessible::Name), QString::fromStdString(sex->Caption()));
        EXPECT_EQ(accessible(sex, QAccessible::Description), "性別");
    }
    EXPECT_EQ(accessible(form->Label7, QAccessible::Name), "BMI 25.95");
    EXPECT_EQ(accessible(form->Edit3, QAccessible::Name), "分析結果");
    EXPECT_EQ(accessible(form->Edit3, QAccessible::Value), QString::fromStdString(form->Edit3->Text()));
    EXPECT_EQ(accessible(form->Edit3, QAccessible::Description), QString::fromStdString(form->Edit3->Hint()));
    // The result box is read-only for a screen reader's edit commands too.
    const String result = form->Edit3->Text();
    QAccessible::queryAccessibleInterface(form->Edit3->Handle())->setText(QAccessible::Value, "正常");
    EXPECT_EQ(form->Edit3->Text(), result);
}

// Rows of the health authority's table for children and adolescents (2013),
// copied here by hand, and where each begins: 正常, 過重, 肥胖.
struct ChildRow
{
    const char *years, *months;
    TSex sex;
    const char *title;
    int under, over, obese; // in tenths
    int height;             // a height that children of that age have
};

// The lightest whole weight whose index, cut to two decimals, reaches a
// cut-off in tenths at a height: 10000 w / h^2 >= tenths / 10.
int lightestReaching(int height, int tenths)
{
    return (tenths * height * height + 99999) / 100000;
}

// The same in tenths of a kilogram: 1000 w / h^2 >= tenths / 10.
int lightestTenthsReaching(int height, int tenths)
{
    return (tenths * height * height + 9999) / 10000;
}

String tenthsText(int tenths)
{
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

// The line for a whole weight, with the healthy weights in tenths.
String expectedResult(const char *category, const String &range, int lightest, int heaviest, int weight)
{
    const int tenths = weight * 10;
    const String distance = tenths > heaviest  ? "超出 " + tenthsText(tenths - heaviest) + " 公斤"
                            : tenths < lightest ? "不足 " + tenthsText(lightest - tenths) + " 公斤"
                                                : "在範圍內";
    return String(category) + " (" + range + ")，健康體重 " + tenthsText(lightest) + "～" + tenthsText(heaviest)
           + " 公斤，" + distance;
}

class ChildPanel : public Panel, public ::testing::WithParamInterface<ChildRow>
{
};

// Through the handler, as the user enters them: a weight just under and at
// each of the row's cut-offs gives the category on either side, with the
// healthy weight of the row and the distance from it.
TEST_P(ChildPanel, JudgesByTheRowOfTheChildsAgeAndSex)
{
    const ChildRow &row = GetParam();
    form->Edit4->SetText(row.years);
    form->Edit5->SetText(row.months);
    (row.sex == TSex::Male ? form->RadioButton1 : form->RadioButton2)->SetChecked(true);
    const int h = row.height;
    const int lightest = lightestTenthsReaching(h, row.under);
    const int heaviest = lightestTenthsReaching(h, row.over) - 1;
    const String u = tenthsText(row.under), o = tenthsText(row.over), b = tenthsText(row.obese);
    const struct
    {
        int weight;
        const char *category;
        String range;
    } cases[] = {
        {lightestReaching(h, row.under) - 1, "體重過輕", "BMI < " + u},
        {lightestReaching(h, row.under), "正常範圍", u + " ≦ BMI < " + o},
        {lightestReaching(h, row.over) - 1, "正常範圍", u + " ≦ BMI < " + o},
        {lightestReaching(h, row.over), "過重", o + " ≦ BMI < " + b},
        {lightestReaching(h, row.obese) - 1, "過重", o + " ≦ BMI < " + b},
        {lightestReaching(h, row.obese), "肥胖", "BMI ≧ " + b},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(h) + " cm, " + std::to_string(c.weight) + " kg");
        Analyse(std::to_string(h), std::to_string(c.weight));
        EXPECT_EQ(form->Edit3->Text(), expectedResult(c.category, c.range, lightest, heaviest, c.weight));
        EXPECT_TRUE(form->PaintBox1->Handle()->isVisible());
        EXPECT_EQ(BMIValue, BodyMassIndex(h, c.weight));
        EXPECT_NE(form->Edit3->Hint().find(String(row.title).substr(String("依").size())), String::npos)
            << form->Edit3->Hint();
        EXPECT_FALSE(form->Label17->Handle()->isVisible()) << "nothing to add for a child with an age";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ChildPanel, ::testing::Values(
    ChildRow{"2", "0", TSex::Male, "依兒童及青少年標準（男生 2 歲）", 142, 174, 183, 88},
    ChildRow{"2", "", TSex::Female, "依兒童及青少年標準（女生 2 歲）", 137, 172, 181, 86},
    ChildRow{"7", "0", TSex::Male, "依兒童及青少年標準（男生 7 歲）", 138, 179, 203, 122},
    ChildRow{"7", "4", TSex::Female, "依兒童及青少年標準（女生 7 歲）", 134, 177, 196, 121},
    ChildRow{"7", "6", TSex::Male, "依兒童及青少年標準（男生 7.5 歲）", 140, 186, 212, 125},
    ChildRow{"7", "6", TSex::Female, "依兒童及青少年標準（女生 7.5 歲）", 137, 180, 203, 124},
    ChildRow{"12", "", TSex::Male, "依兒童及青少年標準（男生 12 歲）", 152, 213, 239, 150},
    ChildRow{"12", "0", TSex::Female, "依兒童及青少年標準（女生 12 歲）", 152, 213, 235, 151},
    ChildRow{"17", "6", TSex::Male, "依兒童及青少年標準（男生 17.5 歲）", 180, 236, 256, 172},
    ChildRow{"17", "11", TSex::Female, "依兒童及青少年標準（女生 17.5 歲）", 173, 227, 253, 160}));

TEST_F(Panel, ChildrenAndTeensOfTheStoriesThatAskedForThem)
{
    form->Edit4->SetText("10");
    form->RadioButton1->SetChecked(true);
    Analyse("140", "35");
    EXPECT_EQ(form->Label7->Caption(), "BMI 17.85");
    EXPECT_EQ(form->Edit3->Text(), "正常範圍 (14.5 ≦ BMI < 20)，健康體重 28.5～39.1 公斤，在範圍內");

    form->Edit4->SetText("15");
    form->RadioButton2->SetChecked(true);
    Analyse("160", "60");
    EXPECT_EQ(form->Label7->Caption(), "BMI 23.43");
    EXPECT_EQ(form->Edit3->Text(), "過重 (22.7 ≦ BMI < 25.2)，健康體重 42.8～58.1 公斤，超出 1.9 公斤");

    // From 18 the adult standard applies again.
    form->Edit4->SetText("18");
    Analyse("160", "60");
    EXPECT_EQ(form->Edit3->Text(), "正常範圍 (18.5 ≦ BMI < 24)，健康體重 47.4～61.4 公斤，在範圍內");
    EXPECT_NE(form->Edit3->Hint().find("成人"), String::npos);
}

// Where no standard applies, the figure stands alone with a line that says
// why, and nothing else of a verdict shows.
TEST_F(Panel, WithoutAStandardOnlyTheFigureAndWhyShow)
{
    const struct
    {
        const char *years, *months, *waist;
        bool sex;
        const char *line;
    } cases[] = {
        {"10", "", "", false, "2 到 18 歲請選擇性別，以兒童及青少年標準判斷"},
        {"1", "11", "", true, "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估"},
        {"七", "", "", true, "年齡須為 0～130 的整數（歲），或留空"},
        {"7.5", "", "", true, "年齡須為 0～130 的整數（歲），或留空"},
        {"-1", "", "", true, "年齡須為 0～130 的整數（歲），或留空"},
        {"１０", "", "", true, "年齡須為 0～130 的整數（歲），或留空"},
        {"10", "13", "", true, "月數須為 0～11 的整數，或留空"},
        {"", "3", "", true, "填了月數也請填年齡（歲），未滿 1 歲填 0"},
        {"40", "", "九十", true, "腰圍須為 30～250 的整數（公分），或留空"},
        {"40", "", "300", true, "腰圍須為 30～250 的整數（公分），或留空"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.years) + "|" + c.months + "|" + c.waist);
        form->RadioButton1->SetChecked(c.sex);
        form->Edit4->SetText(c.years);
        form->Edit5->SetText(c.months);
        form->Edit6->SetText(c.waist);
        DialogScript noDialogs; // the entries that are not height and weight never raise the report
        Analyse("140", "35");
        EXPECT_EQ(form->Edit3->Text(), c.line);
        EXPECT_EQ(form->Label7->Caption(), "BMI 17.85");
        EXPECT_TRUE(form->Label7->Handle()->isVisible());
        EXPECT_FALSE(form->PaintBox1->Handle()->isVisible());
        EXPECT_EQ(form->Edit3->Hint(), "") << "no standard's note beside no category";
        EXPECT_EQ(BMIValue, BodyMassIndex(140, 35));
    }
}

TEST_F(Panel, TheLinesBesideTheResultAndTheirClearing)
{
    auto notes = [this] {
        return form->Label17->Handle()->isVisible() ? form->Label17->Caption() : String("hidden");
    };
    Analyse("170", "65");
    EXPECT_EQ(notes(), "未滿 18 歲請填年齡與性別");
    form->RadioButton1->SetChecked(true);
    EXPECT_EQ(notes(), "hidden") << "choosing the sex clears the result";
    EXPECT_FALSE(form->Label7->Handle()->isVisible());
    form->Edit6->SetText("92");
    Analyse("170", "65");
    EXPECT_EQ(notes(), "未滿 18 歲請填年齡與性別\n腰圍 92 公分：腹部肥胖（男性腰圍 ≧ 90 公分）");
    form->Edit4->SetText("40");
    EXPECT_EQ(notes(), "hidden") << "an edit of the age clears the result";
    Analyse("170", "65");
    EXPECT_EQ(notes(), "腰圍 92 公分：腹部肥胖（男性腰圍 ≧ 90 公分）");
    for (TEdit *entry : {form->Edit5, form->Edit6}) {
        Analyse("170", "65");
        ASSERT_TRUE(form->Label7->Handle()->isVisible());
        static_cast<QLineEdit *>(entry->Handle())->insert("1");
        EXPECT_FALSE(form->Label7->Handle()->isVisible()) << "an edit of " << entry->Name() << " clears the result";
        entry->SetText("");
    }
    // Both lines fit the label, whole.
    form->Edit4->SetText("");
    form->Edit6->SetText("250");
    form->RadioButton2->SetChecked(true);
    Analyse("170", "65");
    auto *label = static_cast<QLabel *>(form->Label17->Handle());
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << form->Label17->Caption();
}

} // namespace
