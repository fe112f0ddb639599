/*
 * Carries out drawing calls on a painter that is lent from Begin to End, turning the canvas's own
 * colours, fonts and edges into the toolkit's. Brush, Pen and Font are plain fields, so each
 * drawing call reads them afresh and a change takes effect at the next shape or text. Text is
 * measured and drawn through one cached font, which both Begin and a change of typeface discard.
 */
#include "Canvas.h"

#include "GraphicsQt.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
#include <QPolygon>
#include <QWidget>

struct TCanvas::TFontCache
{
    // The canvas font the other two were made from, compared with the current one to tell whether
    // they still fit.
    TFont For;
    QFont Font;
    QFontMetrics Metrics;
};

namespace {

// Whether two fonts make the same toolkit font: the colour is the pen's
// business, and the character set picks no typeface.
bool sameFace(const TFont &a, const TFont &b)
{
    return a.Name == b.Name && a.Height == b.Height && a.Style.Bold == b.Style.Bold && a.Style.Italic == b.Style.Italic
           && a.Style.Underline == b.Style.Underline && a.Style.StrikeOut == b.Style.StrikeOut;
}

} // namespace

TCanvas::TCanvas() = default;
// Defined here because destroying fonts_ needs the complete TFontCache, which the header only
// declares.
TCanvas::~TCanvas() = default;

const TCanvas::TFontCache &TCanvas::Fonts() const
{
    // A change of colour alone keeps the cache. A rebuild frees the old entry, so a reference from
    // an earlier call must not be kept across a change of Font.
    if (!fonts_ || !sameFace(fonts_->For, Font)) {
        const QFont font = ToQFont(Font);
        // A page's device has its own resolution; a control's is the screen's.
        const QFontMetrics metrics = widget_ || !painter_ ? QFontMetrics(font) : QFontMetrics(font, painter_->device());
        fonts_.reset(new TFontCache{Font, font, metrics});
    }
    return *fonts_;
}

QPainter &TCanvas::Painter() const
{
    Verify(painter_, "TCanvas used outside a paint: draw on a control's Canvas only from within its OnPaint handler");
    return *painter_;
}

void TCanvas::Begin(QPainter &painter, const QWidget &widget)
{
    Begin(painter);
    // Set after the other Begin, which clears it and sets the scale to 1.
    widget_ = &widget;
}

void TCanvas::Begin(QPainter &painter, double scale)
{
    painter_ = &painter;
    widget_ = nullptr;
    scale_ = scale;
    // Each paint asks afresh, as the fonts installed may have changed.
    fonts_.reset();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setTransform(QTransform::fromScale(scale_, scale_));
}

void TCanvas::SetOrigin(int x, int y)
{
    // Replaces the transform instead of adding to it, so origins don't accumulate. At scale 2, an
    // origin of 10, 5 lies at device pixel 20, 10.
    Painter().setTransform(QTransform::fromScale(scale_, scale_).translate(x, y));
}

void TCanvas::End()
{
    painter_ = nullptr;
    widget_ = nullptr;
}

void TCanvas::UsePen()
{
    Painter().setPen(QPen(ToQColor(Pen.Color), Pen.Width));
}

void TCanvas::UseBrush()
{
    if (Brush.Style == TBrushStyle::Clear)
        Painter().setBrush(Qt::NoBrush);
    else
        Painter().setBrush(ToQColor(Brush.Color));
}

void TCanvas::FillRect(const TRect &rect)
{
    if (Brush.Style == TBrushStyle::Clear)
        return;
    // QRect includes both corner points, hence the 1 taken off: Left 0 and Right 10 fill pixels 0
    // to 9.
    Painter().fillRect(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)),
                       ToQColor(Brush.Color));
}

void TCanvas::Polygon(const std::vector<TPoint> &points)
{
    QPolygon polygon;
    for (const TPoint &point : points)
        polygon << QPoint(point.X, point.Y);
    UsePen();
    UseBrush();
    // The toolkit joins the last point to the first, so callers need not repeat it.
    Painter().drawPolygon(polygon);
}

void TCanvas::Ellipse(const TRect &rect)
{
    UsePen();
    UseBrush();
    Painter().drawEllipse(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)));
}

void TCanvas::MoveTo(int x, int y)
{
    // Needs no painter, and Begin leaves the place as it was.
    penPosition_ = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    UsePen();
    Painter().drawLine(penPosition_.X, penPosition_.Y, x, y);
    penPosition_ = {x, y};
}

void TCanvas::TextOut(int x, int y, const String &text)
{
    QPainter &painter = Painter();
    const QFont &font = Fonts().Font;
    const QFontMetrics &metrics = Fonts().Metrics;
    const QString shown = QString::fromStdString(text);
    const QRect box(x, y, metrics.horizontalAdvance(shown), metrics.height());
    QColor behind = widget_ ? widget_->palette().color(widget_->backgroundRole()) : QColor(Qt::white);
    if (Brush.Style == TBrushStyle::Solid) {
        behind = ToQColor(Brush.Color);
        painter.fillRect(box, behind);
    }
    painter.setFont(font);
    painter.setPen(LegibleTextOn(ToQColor(Font.Color), behind, font));
    // Text is drawn from its top, as every other shape is placed.
    painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}

int TCanvas::TextWidth(const String &text) const
{
    return Fonts().Metrics.horizontalAdvance(QString::fromStdString(text));
}

String TCanvas::Elided(const String &text, int width) const
{
    return Fonts().Metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, width).toStdString();
}

int TCanvas::TextHeight(const String &text) const
{
    return Fonts().Metrics.size(Qt::TextSingleLine, QString::fromStdString(text)).height();
}
