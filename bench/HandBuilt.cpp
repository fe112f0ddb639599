/*
 * Assembles a complete form from plain Qt widgets at fixed pixel positions, with no layouts and no
 * signals connected. Small helpers turn a text, a rectangle, a pixel size and a colour into a
 * finished label or field, and the builder calls them from top to bottom of the form. Each widget
 * gets its parent on construction, so the window returned owns them all and deleting it frees
 * them. Buddies and the tab order are linked only after the widgets they join exist.
 */
#include "HandBuilt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

// The typefaces the program asks for: the Traditional Chinese faces, then
// the colour emoji face, so that an emoji in a name shows as it does
// elsewhere.
QFont kaiFont(int pixels)
{
    // Qt tries the families in order and falls back for characters that a face lacks. A size in
    // pixels, not points, keeps the text in proportion to the fixed rectangles whatever the
    // screen's DPI.
    QFont font;
    font.setFamilies({"AR PL UKai TW", "AR PL UMing TW", "Noto Sans CJK TC", "Noto Color Emoji"});
    font.setPixelSize(pixels);
    return font;
}

// Sets three roles because labels draw with WindowText, fields with Text and buttons with
// ButtonText, so one helper serves them all. The widget's palette is copied, changed and set
// again, which leaves its other colours alone.
void colour(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

QLabel *label(QWidget *parent, const char *text, QRect geometry, int pixels, const QColor &color, bool wrap = false)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    // By default a QLabel guesses whether its text is rich text; this shows it literally.
    l->setTextFormat(Qt::PlainText);
    // QLabel centres vertically by default. With the top alignment the text starts at the upper
    // edge of its rectangle, however tall that is.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(wrap);
    l->setFont(kaiFont(pixels));
    colour(l, color);
    l->setGeometry(geometry);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *text, QRect geometry, int pixels, const QColor &color)
{
    auto *e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    e->setFont(kaiFont(pixels));
    colour(e, color);
    e->setGeometry(geometry);
    return e;
}

} // namespace

QWidget *BuildWindowByHand()
{
    // Having no parent makes it a top-level window, which the caller must delete.
    auto *window = new QWidget;
    window->setWindowTitle("Form1");
    // Children without a font of their own inherit this one, as the exit button does. QFontInfo
    // gives the family that the system font really resolves to.
    QFont windowFont;
    windowFont.setFamilies({"DejaVu Sans", QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family(),
                            "AR PL UMing TW", "AR PL UKai TW", "Noto Sans CJK TC", "Noto Color Emoji"});
    windowFont.setPixelSize(11);
    window->setFont(windowFont);
    window->setAutoFillBackground(true);
    // Both colours are read once and then set explicitly on the widgets, so a later change of the
    // window's palette does not reach those texts.
    const QColor text = window->palette().color(QPalette::WindowText);
    const QColor accent = window->palette().color(QPalette::Highlight);

    // Rectangles are x, y, width and height within the parent.
    label(window, "BIM Caculator", {40, 16, 457, 75}, 67, QColor(128, 0, 0));
    label(window, "身體質量指數(Body Mass Index，縮寫ＢＭＩ)，其計算公式如下：", {24, 104, 489, 49}, 20, text, true);
    label(window, "BMI=體重(KG)/身高(M/2)", {64, 168, 249, 24}, 20, accent);
    QLabel *height = label(window, "請輸入身高：", {48, 216, 89, 17}, 13, QColor(0, 0, 255));
    QLabel *weight = label(window, "請輸入體重：", {48, 256, 89, 17}, 13, QColor(0, 0, 255));
    QLineEdit *edit1 = edit(window, "0", {144, 216, 100, 19}, 11, text);
    QLineEdit *edit2 = edit(window, "0", {144, 256, 100, 19}, 11, text);
    // The buddy ties a label to its field for accessibility tools; with no "&" in the texts it
    // adds no keyboard shortcut.
    height->setBuddy(edit1);
    weight->setBuddy(edit2);
    label(window, "公分", {250, 216, 36, 17}, 13, text);
    label(window, "公斤", {250, 256, 36, 17}, 13, text);
    QLabel *age = label(window, "年齡：", {296, 216, 44, 17}, 13, QColor(0, 0, 255));
    QLineEdit *years = edit(window, "", {340, 216, 40, 19}, 11, text);
    age->setBuddy(years);
    label(window, "歲", {384, 216, 16, 17}, 13, text);
    QLineEdit *months = edit(window, "", {404, 216, 40, 19}, 11, text);
    label(window, "個月", {448, 216, 30, 17}, 13, text)->setBuddy(months);
    QLabel *sex = label(window, "性別：", {296, 256, 44, 17}, 13, QColor(0, 0, 255));
    QRadioButton *sexes[2];
    int left = 340;
    // The loop variable is a reference, so its address equals the start of the array on the first
    // pass only: 男 goes at x = 340, then 女 at 400. Sharing a parent makes the two buttons
    // exclusive.
    for (QRadioButton *&button : sexes) {
        button = new QRadioButton(QString::fromUtf8(&button == sexes ? "男" : "女"), window);
        button->setFont(kaiFont(13));
        button->setGeometry(left, 254, 52, 21);
        left += 60;
    }
    sex->setBuddy(sexes[0]);
    QLabel *waist = label(window, "請輸入腰圍：", {48, 296, 89, 17}, 13, QColor(0, 0, 255));
    QLineEdit *edit6 = edit(window, "", {144, 296, 100, 19}, 11, text);
    waist->setBuddy(edit6);
    label(window, "公分（選填）", {250, 296, 84, 17}, 13, text);
    auto *analyse = new QPushButton(QString::fromUtf8("分析"), window);
    analyse->setFont(kaiFont(20));
    colour(analyse, QColor(128, 0, 0));
    analyse->setGeometry(340, 292, 129, 41);
    // Widgets given this parent are placed relative to it: a child at (24, 16) appears at (72,
    // 360) in the window.
    auto *group = new QGroupBox(QString::fromUtf8("分析結果"), window);
    group->setFont(kaiFont(11));
    group->setGeometry(48, 344, 433, 369);
    // Hidden explicitly, so that showing the window later does not show it along with the other
    // children.
    label(group, "姓名提示預設", {24, 16, 385, 52}, 40, QColor(0, 128, 0))->hide();
    label(group, "BIM提示預設", {104, 72, 220, 40}, 40, QColor(255, 0, 0))->hide();
    label(group, "", {16, 158, 401, 36}, 12, text, true)->hide();
    // The band picture is a plain widget that draws nothing until a result.
    auto *picture = new QWidget(group);
    // Spans y = 198 to 326, between the hidden label that ends at 194 and the buttons that start
    // at 332.
    picture->setGeometry(16, 198, 401, 128);
    picture->setFont(kaiFont(12));
    picture->hide();
    auto *keep = new QPushButton(QString::fromUtf8("儲存紀錄"), group);
    keep->setFont(kaiFont(12));
    keep->setGeometry(16, 332, 81, 27);
    // While disabled it is passed over by the Tab key, though it keeps its place in the order set
    // below.
    keep->setEnabled(false);
    auto *history = new QPushButton(QString::fromUtf8("歷史紀錄"), group);
    history->setFont(kaiFont(12));
    history->setGeometry(104, 332, 81, 27);
    label(group, "", {192, 337, 233, 17}, 12, text);
    label(group, "分析結果", {16, 136, 81, 25}, 17, accent)->hide();
    // Covers part of the hidden label made just before it (y = 124 to 154 against 136 to 161). A
    // later sibling is stacked on top, so the order of creation matters here.
    QLineEdit *edit3 = edit(group, "", {4, 124, 425, 30}, 12, text);
    // Read-only still lets the user focus the field and copy from it; the placeholder shows as
    // long as it is empty.
    edit3->setReadOnly(true);
    edit3->setPlaceholderText(QString::fromUtf8("輸入身高與體重後按「分析」"));
    auto *exit = new QPushButton(QString::fromUtf8("結束程式"), window);
    exit->setGeometry(460, 723, 65, 22);
    // Each call puts its second widget right after its first, so the calls must run as one chain
    // from the first field to the last. By creation order edit3 would come after the two buttons
    // of the group.
    QWidget::setTabOrder(edit1, edit2);
    QWidget::setTabOrder(edit2, years);
    QWidget::setTabOrder(years, months);
    QWidget::setTabOrder(months, sexes[0]);
    QWidget::setTabOrder(sexes[0], sexes[1]);
    QWidget::setTabOrder(sexes[1], edit6);
    QWidget::setTabOrder(edit6, analyse);
    QWidget::setTabOrder(analyse, edit3);
    QWidget::setTabOrder(edit3, keep);
    QWidget::setTabOrder(keep, history);
    QWidget::setTabOrder(history, exit);
    // The window is not visible yet; Qt remembers the choice and gives this field the focus once
    // the window becomes active.
    edit1->setFocus();
    // Leaves room around the lowest widget, the exit button, which ends at x = 525 and y = 745.
    window->resize(543, 788);
    window->move(730, 15);
    return window;
}
