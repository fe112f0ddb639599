// Whether a window shows every control whole, as its controls lie: no two
// controls of one container overlap, and every caption fits its control in
// the style that control is drawn in (a style decides how tall an edit box
// and how wide a radio button's indicator is).
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <gtest/gtest.h>

// The styles to look at the windows in: every installed one. On a screen
// that scales the windows down to fit, only Qt's own: a style of its own
// making (Adwaita's) measures and draws its parts without asking the
// layer's scaled style, so it draws them at full size in a scaled-down
// window.
inline QStringList StylesToCheck()
{
    const bool scaledDown = QGuiApplication::primaryScreen()->devicePixelRatio() > 1.0;
    QStringList styles;
    for (const QString &key : QStyleFactory::keys())
        if (!scaledDown || key == "Fusion" || key == "Windows")
            styles.append(key);
    return styles;
}

inline void ExpectWholeLayout(QWidget *window)
{
    QList<QWidget *> containers{window};
    for (QGroupBox *group : window->findChildren<QGroupBox *>())
        if (group->isVisible())
            containers.append(group);
    for (QWidget *parent : containers) {
        QList<QWidget *> shown;
        for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                shown.append(child);
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->accessibleName().toStdString() << " " << shown[i]->metaObject()->className()
                    << " and " << shown[j]->accessibleName().toStdString() << " "
                    << shown[j]->metaObject()->className() << " overlap: " << shown[i]->y() << "+"
                    << shown[i]->height() << " and " << shown[j]->y() << "+" << shown[j]->height();
        for (QWidget *child : shown) {
            auto *label = qobject_cast<QLabel *>(child);
            if (!label)
                continue;
            const QSize needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                                   : label->fontMetrics().size(0, label->text());
            EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
            EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
        // The caption as drawn: a mnemonic's "&" takes no room.
        const QString drawn = QString(button->text()).remove(QLatin1Char('&'));
        EXPECT_LE(button->fontMetrics().horizontalAdvance(drawn), room.width()) << drawn.toStdString();
        EXPECT_LE(button->fontMetrics().height(), room.height()) << drawn.toStdString();
        if (radio) {
            const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
            EXPECT_TRUE(button->rect().contains(indicator))
                << drawn.toStdString() << " has its indicator cut: " << indicator.width() << "x" << indicator.height()
                << "+" << indicator.x() << "+" << indicator.y() << " in " << button->width() << "x" << button->height();
        }
    }
}
