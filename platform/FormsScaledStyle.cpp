// The application's style with its lengths scaled, one for each style and
// factor in use, shared by every window that needs it.
#include "FormsQt.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

class TScaledStyle : public QProxyStyle
{
public:
    TScaledStyle(const QString &key, double factor) : QProxyStyle(key), factor_(factor) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int length = QProxyStyle::pixelMetric(metric, option, widget);
        return unscaled_ ? length : scaled(length);
    }

    // What the style adds around a control's contents is scaled as a whole,
    // the lengths it asks itself for and the numbers it writes in its own
    // code (a least width of a button, the room of a drop-down arrow) alike;
    // the contents, measured in the scaled font, already are. A size asked
    // for without contents (an item of a table, which the style measures
    // from its text) is the style's own, in the scaled lengths.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        if (unscaled_ || !contents.isValid())
            return QProxyStyle::sizeFromContents(type, option, contents, widget);
        unscaled_ = true;
        const QSize whole = QProxyStyle::sizeFromContents(type, option, contents, widget);
        unscaled_ = false;
        return QSize(contents.width() + scaled(whole.width() - contents.width()),
                     contents.height() + scaled(whole.height() - contents.height()));
    }

private:
    // A length that the style draws stays at least one pixel: a frame of
    // one pixel must not vanish.
    int scaled(int length) const
    {
        return length <= 0 ? length : std::max(1, int(std::lround(length * factor_)));
    }

    double factor_;
    mutable bool unscaled_ = false; // the base style is measuring for sizeFromContents
};

// A style is made once for each style and factor, in hundredths, and lives
// as long as the application: widgets keep a pointer to their style, and a
// window's widgets may outlive the window's last scaling.
QStyle *scaledStyle(double factor)
{
    static std::map<std::pair<QString, long>, QPointer<QStyle>> made;
    const QString key = QApplication::style()->name();
    const long hundredths = std::lround(factor * 100);
    QPointer<QStyle> &style = made[{key, hundredths}];
    if (!style) {
        style = new TScaledStyle(key, hundredths / 100.0);
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void FollowScale(QWidget &window, double factor)
{
    QStyle *style = factor < 1.0 ? scaledStyle(factor) : nullptr;
    for (QWidget *widget : window.findChildren<QWidget *>())
        if (widget->style() != (style ? style : QApplication::style()))
            widget->setStyle(style);
}
