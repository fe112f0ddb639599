#include "HandBuilt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

QFont kaiFont(int pixels)
{
    QFont font;
    font.setFamilies({"AR PL UKai TW", "AR PL UMing TW", "Noto Sans CJK TC"});
    font.setPixelSize(pixels);
    return font;
}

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
    l->setTextFormat(Qt::PlainText);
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
    auto *window = new QWidget;
    window->setWindowTitle("Form1");
    QFont windowFont;
    windowFont.setFamilies({QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family(),
                            "AR PL UMing TW", "AR PL UKai TW", "Noto Sans CJK TC"});
    windowFont.setPixelSize(11);
    window->setFont(windowFont);
    window->setAutoFillBackground(true);
    const QColor text = window->palette().color(QPalette::WindowText);
    const QColor accent = window->palette().color(QPalette::Highlight);

    label(window, "BIM Caculator", {40, 16, 457, 75}, 67, QColor(128, 0, 0));
    label(window, "身體質量指數(Body Mass Index，縮寫ＢＭＩ)，其計算公式如下：", {24, 104, 489, 49}, 20, text, true);
    label(window, "BMI=體重(KG)/身高(M/2)", {64, 168, 249, 24}, 20, accent);
    QLabel *height = label(window, "請輸入身高：", {48, 216, 89, 17}, 13, QColor(0, 0, 255));
    QLabel *weight = label(window, "請輸入體重：", {48, 256, 89, 17}, 13, QColor(0, 0, 255));
    QLineEdit *edit1 = edit(window, "0", {144, 216, 329, 19}, 11, text);
    QLineEdit *edit2 = edit(window, "0", {144, 256, 329, 19}, 11, text);
    height->setBuddy(edit1);
    weight->setBuddy(edit2);
    auto *analyse = new QPushButton(QString::fromUtf8("分析"), window);
    analyse->setFont(kaiFont(20));
    colour(analyse, QColor(128, 0, 0));
    analyse->setGeometry(208, 280, 129, 41);
    auto *group = new QGroupBox(QString::fromUtf8("分析結果"), window);
    group->setFont(kaiFont(11));
    group->setGeometry(48, 344, 433, 369);
    label(group, "姓名提示預設", {24, 16, 385, 52}, 40, QColor(0, 128, 0))->hide();
    label(group, "BIM提示預設", {104, 72, 220, 40}, 40, QColor(255, 0, 0))->hide();
    // The band picture is a plain widget that draws nothing until a result.
    auto *picture = new QWidget(group);
    picture->setGeometry(16, 168, 401, 160);
    picture->setFont(kaiFont(12));
    picture->hide();
    label(group, "分析結果", {16, 136, 81, 25}, 17, accent)->hide();
    QLineEdit *edit3 = edit(group, "", {8, 124, 417, 30}, 12, text);
    edit3->setReadOnly(true);
    auto *exit = new QPushButton(QString::fromUtf8("結束程式"), window);
    exit->setGeometry(460, 723, 65, 22);
    QWidget::setTabOrder(edit1, edit2);
    QWidget::setTabOrder(edit2, analyse);
    QWidget::setTabOrder(analyse, edit3);
    QWidget::setTabOrder(edit3, exit);
    edit1->setFocus();
    window->resize(543, 788);
    window->move(730, 15);
    return window;
}
