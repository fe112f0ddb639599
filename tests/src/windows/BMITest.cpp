#include "BMI.h"
#include "FormReader.h"

#include "Modal.h"
#include "WholeLayout.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

using Window = WindowFixture;


// The rectangle that the window's definition designs for a control (or the
// form): Left, Top, Width and Height as the definition gives them, read by
// the layer's own reader from the definition compiled into the program.
QRect designedRect(const String &name)
{
    QFile resource(QStringLiteral(":/TFORM1"));
    EXPECT_TRUE(resource.open(QIODevice::ReadOnly));
    static const TFormObject definition = ReadFormDefinition(resource.readAll().toStdString());
    std::function<const TFormObject *(const TFormObject &)> find = [&](const TFormObject &object) {
        if (object.name == name)
            return &object;
        for (const TFormObject &child : object.children)
            if (const TFormObject *found = find(child))
                return found;
        return static_cast<const TFormObject *>(nullptr);
    };
    const TFormObject *object = find(definition);
    if (!object) {
        ADD_FAILURE() << "the definition has no " << name;
        return {};
    }
    std::map<String, int> values;
    for (const TFormProperty &property : object->properties)
        if (property.value.kind == TFormValue::Kind::Integer)
            values[property.name] = int(property.value.integer);
    for (const char *side : {"Left", "Top", "Width", "Height"})
        EXPECT_TRUE(values.count(side)) << name << " has no " << side;
    return QRect(values["Left"], values["Top"], values["Width"], values["Height"]);
}

// Where the designed window fits the screen's free area, everything sits
// exactly as designed in its definition; where it does not, the whole layout
// is scaled down by one factor, just enough for the window to fit.
TEST_F(Window, ControlsSitWhereTheyWereDesigned)
{
    form->Show();
    QWidget *window = form->Handle();
    const QRect area = window->screen()->availableGeometry();
    const QRect designed = designedRect("Form1");
    const bool fits = area.contains(designed);
    const double s = form->ScaleFactor();
    if (fits)
        ASSERT_EQ(s, 1.0) << "the window font's text height is not 13 pixels here";
    else
        ASSERT_LT(s, 1.0);
    auto scaled = [s](int v) { return int(std::lround(v * s)); };
    // Each control in the parent it was designed in, at the rectangle the
    // definition gives it.
    const std::pair<TControl *, TControl *> placed[] = {
        {form->Label1, form.get()},         {form->Label2, form.get()},         {form->Label3, form.get()},
        {form->Label4, form.get()},         {form->Label5, form.get()},         {form->Label15, form.get()},
        {form->Label16, form.get()},        {form->Label9, form.get()},         {form->Label10, form.get()},
        {form->Label11, form.get()},        {form->Label12, form.get()},        {form->RadioButton1, form.get()},
        {form->RadioButton2, form.get()},   {form->Label13, form.get()},        {form->Label14, form.get()},
        {form->Button1, form.get()},        {form->GroupBox1, form.get()},      {form->Label6, form->GroupBox1},
        {form->Label8, form->GroupBox1},    {form->Edit3, form->GroupBox1},     {form->Label17, form->GroupBox1},
        {form->PaintBox1, form->GroupBox1}, {form->Button3, form->GroupBox1},   {form->Button4, form->GroupBox1},
        {form->Label18, form->GroupBox1},   {form->Button2, form.get()},
    };
    for (const auto &[control, parent] : placed) {
        SCOPED_TRACE(control->Name());
        const QRect r = designedRect(control->Name());
        EXPECT_EQ(control->Parent(), parent);
        EXPECT_EQ(control->Handle()->parentWidget(), parent->Handle());
        EXPECT_EQ(control->Handle()->geometry(),
                  QRect(scaled(r.left()), scaled(r.top()), scaled(r.width()), scaled(r.height())));
    }
    // Auto-sized edit boxes keep their place and width and take their height from the font.
    for (TEdit *edit : {form->Edit1, form->Edit2, form->Edit4, form->Edit5, form->Edit6}) {
        const QRect r = designedRect(edit->Name());
        const QRect g = edit->Handle()->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(scaled(r.left()), scaled(r.top()))) << edit->Name();
        EXPECT_EQ(g.width(), scaled(r.width())) << edit->Name();
        EXPECT_GT(g.height(), QFontMetrics(edit->Handle()->font()).height());
        EXPECT_LT(g.height(), 30);
    }

    EXPECT_EQ(window->windowTitle(), "Form1");
    if (fits)
        EXPECT_EQ(window->frameGeometry(), designed);
    else
        EXPECT_TRUE(area.contains(window->frameGeometry())) << "the whole window is on the free area";
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

// How many rows of an image hold ink of glyphs: pixels far from the
// background's grey, in a row that is not so all along (a frame's edge).
int inkedRows(const QImage &image, int background)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += std::abs(qGray(image.pixel(x, y)) - background) > 64;
        rows += inked > 0 && inked < image.width();
    }
    return rows;
}

// How wide the ink of glyphs runs, from its first column to its last, in an
// image with no frame at its sides.
int inkedWidth(const QImage &image, int background)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last - first + 1;
}

// A style with a thicker frame or wider margins than the designed box allows
// would cut the text to a sliver or lose a digit: the digits in each box show
// as many rows of ink as the same digits drawn on their own, and their ink is
// as wide, give or take the anti-aliasing of an edge.
TEST(WindowStyles, EditBoxesShowWholeDigitsUnderEveryInstalledStyle)
{
    const QString before = QApplication::style()->name();
    for (const QString &key : QStyleFactory::keys()) {
        QApplication::setStyle(key);
        TForm1 form(nullptr);
        form.OnActivate = nullptr;
        form.Show();
        // Each box with the widest text it takes.
        for (const auto &[entry, text] : {std::pair{form.Edit1, "170"}, std::pair{form.Edit4, "130"},
                                          std::pair{form.Edit5, "11"}, std::pair{form.Edit6, "250"},
                                          std::pair{form.Edit3, "170"}}) {
            auto *edit = static_cast<QLineEdit *>(entry->Handle());
            entry->SetText(text);
            edit->deselect();
            const QFontMetrics metrics(edit->font());
            QImage alone(metrics.horizontalAdvance(text) + 4, metrics.height() * 2, QImage::Format_RGB32);
            alone.fill(edit->palette().color(QPalette::Base));
            QPainter painter(&alone);
            painter.setFont(edit->font());
            painter.setPen(edit->palette().color(QPalette::Text));
            painter.drawText(2, metrics.height(), text);
            painter.end();
            // The box's side edges and rounded corners are left out.
            const QImage inBox = edit->grab().toImage().copy(5, 0, edit->width() - 10, edit->height());
            const int base = qGray(edit->palette().color(QPalette::Base).rgb());
            EXPECT_EQ(inkedRows(inBox, base), inkedRows(alone, base)) << key.toStdString() << " " << entry->Name();
            const QImage inside = inBox.copy(0, 3, inBox.width(), inBox.height() - 6);
            EXPECT_GE(inkedWidth(inside, base), inkedWidth(alone, base) - 2) << key.toStdString() << " "
                                                                               << entry->Name();
        }
    }
    QApplication::setStyle(before);
}

// What the window shows, as its controls lie: no two controls of one parent
// overlap, and every caption fits its control, under every style it is
// checked in.
TEST(WindowStyles, NothingOverlapsAndNoCaptionIsCutUnderEveryInstalledStyle)
{
    const QString before = QApplication::style()->name();
    for (const QString &key : StylesToCheck()) {
        SCOPED_TRACE(key.toStdString());
        QApplication::setStyle(key);
        TForm1 form(nullptr);
        form.OnActivate = nullptr;
        form.Show();
        // A result with every line of the panel shown.
        form.Edit1->SetText("170");
        form.Edit2->SetText("65");
        form.Edit6->SetText("92");
        form.RadioButton2->SetChecked(true);
        static_cast<QPushButton *>(form.Button1->Handle())->click();
        form.Label6->SetCaption("陳大文");
        form.Label6->SetVisible(true);
        ExpectWholeLayout(form.Handle());
    }
    QApplication::setStyle(before);
}

TEST_F(Window, TextsFontsAndColoursAreAsDesigned)
{
    EXPECT_EQ(form->Label1->Caption(), "BIM Caculator");
    EXPECT_EQ(form->Label2->Caption(), "身體質量指數(Body Mass Index，縮寫ＢＭＩ)，其計算公式如下：");
    EXPECT_EQ(form->Label3->Caption(), "BMI=體重(KG)/身高(M/2)");
    EXPECT_EQ(form->Label4->Caption(), "請輸入身高：");
    EXPECT_EQ(form->Label5->Caption(), "請輸入體重：");
    EXPECT_EQ(form->Edit1->Text(), "0");
    EXPECT_EQ(form->Edit2->Text(), "0");
    EXPECT_EQ(form->Edit3->Text(), "");
    EXPECT_EQ(form->Button1->Caption(), "分析");
    EXPECT_EQ(form->GroupBox1->Caption(), "分析結果");
    EXPECT_EQ(form->Button2->Caption(), "結束程式");

    // A design colour too faint against the light face (the accent blue, the
    // bright red) is darkened a little, keeping its hue.
    struct Row
    {
        TControl *control;
        int pixels;
        QString family;
        QColor color;
        bool mayDarken = false;
    };
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    const Row rows[] = {
        {form->Label1, 67, "AR PL UKai TW", QColor(128, 0, 0)},
        {form->Label2, 20, "AR PL UKai TW", windowText},
        {form->Label3, 20, "AR PL UKai TW", accent, true},
        {form->Label4, 13, "AR PL UKai TW", QColor(0, 0, 255)},
        {form->Edit1, 11, "AR PL UKai TW", windowText},
        {form->Button1, 20, "AR PL UKai TW", QColor(128, 0, 0)},
        {form->GroupBox1, 11, "AR PL UKai TW", windowText},
        {form->Label6, 40, "AR PL UKai TW", QColor(0, 128, 0)},
        {form->Label7, 40, "AR PL UKai TW", QColor(255, 0, 0), true},
        {form->Edit3, 12, "AR PL UKai TW", windowText},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.control->Name());
        const QWidget *w = row.control->Handle();
        EXPECT_EQ(w->font().pixelSize(), row.pixels);
        EXPECT_EQ(QFontInfo(w->font()).family(), row.family);
        for (auto role : {QPalette::WindowText, QPalette::Text}) {
            const QColor shown = w->palette().color(role);
            if (row.mayDarken) {
                EXPECT_NEAR(shown.hsvHue(), row.color.hsvHue(), 2);
                EXPECT_LE(shown.value(), row.color.value());
                EXPECT_GE(shown.value(), row.color.value() / 2) << "darkened, not blackened";
            } else {
                EXPECT_EQ(shown, row.color);
            }
        }
    }
    // The exit button has no font of its own: it shows the window's.
    EXPECT_TRUE(form->Button2->ParentFont());
    EXPECT_EQ(form->Button2->Handle()->font(), form->Handle()->font());
    EXPECT_EQ(form->Handle()->font().pixelSize(), 11);
    EXPECT_EQ(form->Handle()->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
}

// Every caption must come out in real glyphs; glyph 0 is the missing-glyph box.
TEST_F(Window, EveryCaptionHasRealGlyphs)
{
    const std::pair<TControl *, String> captions[] = {
        {form->Label1, form->Label1->Caption()},   {form->Label2, form->Label2->Caption()},
        {form->Label3, form->Label3->Caption()},   {form->Label4, form->Label4->Caption()},
        {form->Label5, form->Label5->Caption()},   {form->Button1, form->Button1->Caption()},
        {form->GroupBox1, form->GroupBox1->Caption()}, {form->Label6, form->Label6->Caption()},
        {form->Label7, form->Label7->Caption()},   {form->Label8, form->Label8->Caption()},
        {form->Button2, form->Button2->Caption()},
    };
    auto expectGlyphs = [](const TControl *control, const String &text) {
        QTextLayout layout(QString::fromStdString(text), control->Handle()->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns())
            for (quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << control->Name() << ": " << text;
    };
    for (const auto &[control, caption] : captions)
        expectGlyphs(control, caption);
    // Rare characters of names, one outside the Basic Multilingual Plane,
    // where the name is shown: the name line, and the dialogs in the
    // window's font.
    for (const String name : {"𠮷野家", "林堃", "王犇"})
        for (const TControl *control : {static_cast<TControl *>(form->Label6), static_cast<TControl *>(form.get())})
            expectGlyphs(control, name);
}

// The window's icon offers the sizes that title bars and task lists draw,
// each its own file exactly, and a size between them from the next larger.
TEST_F(Window, TheIconComesInTheSizesWindowsDraw)
{
    const QIcon icon = form->Handle()->windowIcon();
    ASSERT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    for (const int size : {16, 24, 32, 48, 64}) {
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage file = QPixmap(QString(":/MAINICON/MAINICON-%1.png").arg(size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(file.isNull()) << size;
        EXPECT_TRUE(drawn == file) << size;
    }
    EXPECT_EQ(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20));
    EXPECT_EQ(icon.pixmap(QSize(128, 128)).size(), QSize(64, 64)) << "never scaled up";
}

TEST_F(Window, ResultLabelsStartHiddenAndEverythingElseShows)
{
    form->Show();
    for (TControl *hidden : std::initializer_list<TControl *>{form->Label6, form->Label7, form->Label8,
                                                               form->Label17, form->PaintBox1})
        EXPECT_FALSE(hidden->Handle()->isVisible()) << hidden->Name();
    for (TControl *shown : std::initializer_list<TControl *>{form->Label1, form->Label2, form->Label3, form->Label4,
                                                             form->Label5, form->Edit1, form->Edit2, form->Button1,
                                                             form->GroupBox1, form->Edit3, form->Button2, form->Edit4,
                                                             form->Edit5, form->Edit6, form->RadioButton1,
                                                             form->RadioButton2, form->Label9, form->Label10,
                                                             form->Label11, form->Label12, form->Label13,
                                                             form->Label14, form->Label15, form->Label16,
                                                             form->Button3, form->Button4, form->Label18})
        EXPECT_TRUE(shown->Handle()->isVisible()) << shown->Name();
}

// The two sexes are one stop, as a group of choices is, and the arrow keys
// choose between them.
TEST_F(Window, TabWalksEveryEntryThenAnalyseResultAndExit)
{
    form->Show();
    QApplication::setActiveWindow(form->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1->Handle());
    // 「儲存紀錄」 is passed over until there is a result to keep.
    const std::initializer_list<TControl *> forward{form->Edit2, form->Edit4,   form->Edit5,   form->RadioButton1,
                                                    form->Edit6, form->Button1, form->Edit3,   form->Button4,
                                                    form->Button2, form->Edit1};
    for (TControl *next : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next->Handle()) << "expected " << next->Name();
    }
    // Once a sex is chosen, Tab reaches it from either side.
    form->RadioButton2->SetChecked(true);
    for (auto [from, key] : {std::pair{form->Edit5, Qt::Key_Tab}, std::pair{form->Edit6, Qt::Key_Backtab}}) {
        from->Handle()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), form->RadioButton2->Handle()) << from->Name();
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_NE(QApplication::focusWidget(), form->RadioButton1->Handle()) << "one stop";
    }
    form->RadioButton2->SetChecked(false);
    EXPECT_FALSE(form->RadioButton2->Checked());

    form->RadioButton1->Handle()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(form->RadioButton1->Checked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), form->RadioButton2->Handle());
    EXPECT_TRUE(form->RadioButton2->Checked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(form->RadioButton1->Checked());
    EXPECT_FALSE(form->RadioButton2->Checked());
}

TEST_F(Window, EnterAndEscapeInTheEditBoxesDoNothing)
{
    DialogScript noDialogs;
    form->Show();
    QApplication::setActiveWindow(form->Handle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Handle()));
    form->Edit1->SetText("170");
    form->Edit2->SetText("65");
    for (TControl *focus : std::initializer_list<TControl *>{form->Edit1, form->Edit2, form->Edit3}) {
        focus->Handle()->setFocus();
        QTest::keyClick(focus->Handle(), Qt::Key_Return);
        QTest::keyClick(focus->Handle(), Qt::Key_Enter);
        QTest::keyClick(focus->Handle(), Qt::Key_Escape);
    }
    ProcessEventsUntilIdle();
    EXPECT_EQ(BMIValue, 0.0);
    EXPECT_TRUE(form->Handle()->isVisible());

    // A button that has the focus is pressed by Enter, as by Space.
    form->Button1->Handle()->setFocus();
    QTest::keyClick(form->Button1->Handle(), Qt::Key_Return);
    EXPECT_EQ(BMIValue, 22.491349480968857);
}

TEST_F(Window, ExitButtonClosesTheWindow)
{
    form->Show();
    static_cast<QPushButton *>(form->Button2->Handle())->click();
    EXPECT_FALSE(form->Handle()->isVisible());
}

TEST_F(Window, AnalysisStoresTheIndexWithoutAMessage)
{
    DialogScript noDialogs;
    Analyse("170", "65");
    EXPECT_EQ(BMIValue, 22.491349480968857);
    Analyse(" $AA", "+65");
    EXPECT_EQ(BMIValue, 22.491349480968857);
    Analyse("160", "50");
    EXPECT_EQ(BMIValue, 19.53125);
}

TEST_F(Window, AZeroAsksForValuesAndKeepsTheLastIndex)
{
    Analyse("170", "65");
    for (const auto &[height, weight] : {std::pair<String, String>{"0", "0"}, {"0", "65"}, {"170", "0"}, {"-170", "0"}}) {
        DialogScript script({DialogScript::Click("OK")});
        Analyse(height, weight);
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].text, "請輸入數值");
        EXPECT_EQ(script.seen[0].caption.toStdString(), Application->Title());
        EXPECT_EQ(script.seen[0].buttons, QStringList{"OK"});
        EXPECT_FALSE(script.seen[0].hasIcon);
        EXPECT_EQ(BMIValue, 22.491349480968857) << height << " / " << weight;
    }
}

TEST_F(Window, ANegativeValueIsIgnoredSilently)
{
    Analyse("170", "65");
    DialogScript noDialogs;
    Analyse("-170", "65");
    Analyse("170", "-65");
    EXPECT_EQ(BMIValue, 22.491349480968857);
}

// An entry has no length limit of its own: a long paste reaches the
// conversion whole, and a report too long for the screen shows its start and
// end around an ellipsis.
TEST_F(Window, ALongPasteReachesTheConversionWhole)
{
    auto *height = static_cast<QLineEdit *>(form->Edit1->Handle());
    height->selectAll();
    height->insert(QString(1048575, '0') + "1");
    EXPECT_EQ(form->Edit1->Text().size(), 1048576u);
    {
        DialogScript none; // a cut paste would read as 0 and ask for values
        Analyse(form->Edit1->Text(), "65");
    }
    EXPECT_EQ(BMIValue, 650000.0) << "read as a height of 1 cm";

    QString shown;
    int dialogHeight = 0;
    int screenHeight = 0;
    DialogScript script({[&](QWidget *dialog) {
        shown = Describe(dialog).text;
        dialogHeight = dialog->frameGeometry().height();
        screenHeight = dialog->screen()->availableGeometry().height();
        ClickButton(dialog, "OK");
    }});
    Analyse(String(1 << 20, '9'), "65");
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_TRUE(shown.startsWith("'" + QString(QChar(0x2068)) + "999")) << shown.left(20).toStdString();
    EXPECT_TRUE(shown.endsWith("999" + QString(QChar(0x2069)) + "' is not a valid integer value."));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(dialogHeight, screenHeight);
}

TEST_F(Window, TextThatIsNoIntegerIsReportedQuotingTheFirstBadBox)
{
    Analyse("170", "65");
    // The text as typed, set apart as a bidirectional isolate so that a
    // right-to-left override in it cannot turn the report's words around.
    auto report = [](const QString &typed) {
        return QStringLiteral("'") + QChar(0x2068) + typed + QChar(0x2069) + "' is not a valid integer value.";
    };
    const struct
    {
        String height, weight;
        QString report;
    } cases[] = {
        {"170 ", "65", report("170 ")},
        {"", "65", report("")},
        {"1.70", "x", report("1.70")},
        {"170", "65kg", report("65kg")},
        {"１７０", "65", report("１７０")},
        {"%s%n", "65", report("%s%n")},
        {"2147483648", "65", report("2147483648")},
        {"\u202E071", "65", report("\u202E071")},
    };
    for (const auto &c : cases) {
        DialogScript script({DialogScript::Click("OK")});
        Analyse(c.height, c.weight);
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].text, c.report);
        EXPECT_EQ(script.seen[0].caption.toStdString(), Application->Title());
        EXPECT_TRUE(script.seen[0].critical);
        EXPECT_EQ(BMIValue, 22.491349480968857);
        EXPECT_EQ(form->Edit1->Text(), c.height);
    }
}

} // namespace
