// How a dialog's text fits the screen: a label that wraps a long run
// anywhere, and loses the middle of a text too long for the screen even
// wrapped, within limits taken from the screen the dialog shows on.
#include "DialogsQt.h"

#include "Forms.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

// The free area that a dialog is fitted to when Qt knows no screen at all,
// a small laptop's, so that a box made then still fits most screens.
constexpr int kNoScreenWidth = 1280;
constexpr int kNoScreenHeight = 768;

// A text is never squeezed into less height than this, however small the
// screen, so that a few lines of it always show.
constexpr int kLeastTextHeight = 100;

int wrappedHeight(const QString &text, const QFontMetrics &metrics, int width)
{
    return metrics.boundingRect(QRect(0, 0, width, 0), kWrapFlags, text).height();
}

QString elided(const QString &text, qsizetype keep)
{
    qsizetype head = (keep + 1) / 2;
    qsizetype tail = keep / 2;
    // Never half a surrogate pair on either side of the cut.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

QString fittedText(const QString &text, const QFontMetrics &metrics, int width, int heightLimit)
{
    // No more characters can show than the narrowest fill the box's
    // area with, which bounds the work for a text of any length.
    const int narrowest = std::max(1, metrics.horizontalAdvance(QLatin1Char('.')) / 2);
    const qsizetype most = qsizetype(width / narrowest + 1) * (heightLimit / std::max(1, metrics.height()) + 1);
    if (text.size() <= most && wrappedHeight(text, metrics, width) <= heightLimit)
        return text;
    qsizetype low = 0;
    qsizetype high = std::min(text.size() - 1, most);
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (wrappedHeight(elided(text, mid), metrics, width) <= heightLimit)
            low = mid;
        else
            high = mid - 1;
    }
    return elided(text, low);
}

} // namespace

QScreen *DialogScreen()
{
    if (const TForm *form = FormHost() ? FormHost()->MainForm() : nullptr)
        if (QScreen *screen = form->Handle()->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

int TextWidthLimit(const QLayout &layout, int besideText)
{
    const QScreen *screen = DialogScreen();
    const int half = (screen ? screen->availableGeometry().width() : kNoScreenWidth) / 2;
    const QMargins margins = layout.contentsMargins();
    return std::max(1, half - margins.left() - margins.right() - besideText);
}

int TextHeightLimit()
{
    const QScreen *screen = DialogScreen();
    return std::max(kLeastTextHeight, (screen ? screen->availableGeometry().height() : kNoScreenHeight) * 2 / 3);
}

TWrappingLabel::TWrappingLabel(const QString &text, int widthLimit, int heightLimit)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // Text too long to fit even wrapped loses its middle to an
    // ellipsis, so that its start and end show and the cut can be seen.
    const QString shown = fittedText(text, metrics, widthLimit, heightLimit);
    setText(shown);
    // Assistive technology hears the text without the isolates that only
    // place a name's direction on screen; a screen reader would otherwise
    // read or stumble over the invisible marks.
    QString heard = shown;
    heard.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    setAccessibleName(heard);
    const int natural = metrics.boundingRect(QRect(0, 0, widthLimit, 0), 0, shown).width();
    const int width = std::min(natural + 1, widthLimit);
    const int height = metrics.boundingRect(QRect(0, 0, width, 0), kWrapFlags, shown).height();
    setFixedSize(width, std::max(height, metrics.height()));
}

void TWrappingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), kWrapFlags, palette(), isEnabled(), text(), foregroundRole());
}
