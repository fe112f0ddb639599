// A surface to draw on with a brush, a pen and a font, for the paint handler
// of a control that the program draws itself. It is valid only while that
// handler runs.
#pragma once

#include "Graphics.h"

#include <memory>
#include <vector>

class QPainter;
class QWidget;

struct TPoint
{
    int X = 0;
    int Y = 0;
};

// Right and Bottom lie just outside the rectangle, so a rectangle from 0 to
// Width covers Width pixels.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

enum class TBrushStyle { Solid, Clear };

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TPen
{
    TColor Color = clBlack;
    int Width = 1;
};

class TCanvas
{
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    // Fills with the brush, without an outline.
    void FillRect(const TRect &rect);
    // Outlines with the pen and fills with the brush.
    void Polygon(const std::vector<TPoint> &points);
    void Ellipse(const TRect &rect);
    // Draws a line with the pen from the pen's place, which MoveTo sets and
    // LineTo leaves at the line's end.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // Writes text with its top left corner at x, y. A solid brush fills the
    // text's rectangle first. The font's colour is darkened or lightened
    // where it is too faint to read on what lies behind it: the brush, or
    // the control's background when the brush is clear.
    void TextOut(int x, int y, const String &text);
    int TextWidth(const String &text) const;
    // text where it is at most width wide; else cut at the end of a
    // character as the reader sees one (a letter with its accents, an emoji
    // sequence whole) and ended with "…" to fit.
    String Elided(const String &text, int width) const;
    int TextHeight(const String &text) const;

    // Moves the place that 0, 0 names to x, y of the surface, so that a
    // picture drawn for a canvas of its own can be placed on a larger one,
    // a page among its texts. Begin puts it back at the top left corner.
    void SetOrigin(int x, int y);

    // For the control that owns the canvas: drawing on widget with painter
    // until End.
    void Begin(QPainter &painter, const QWidget &widget);
    // For a page: drawing with painter on white paper until End, its texts
    // measured for the page's device; a unit of the canvas is scale of the
    // device's pixels (a printer's dots to the point).
    void Begin(QPainter &painter, double scale = 1);
    void End();

private:
    QPainter &Painter() const;
    void UsePen();
    void UseBrush();

    // The toolkit's font and metrics for Font, made again only when Font
    // names another face, size or style: a picture measures and writes
    // many texts in few fonts.
    struct TFontCache;
    const TFontCache &Fonts() const;

    QPainter *painter_ = nullptr;
    const QWidget *widget_ = nullptr;
    TPoint penPosition_;
    double scale_ = 1;
    mutable std::unique_ptr<TFontCache> fonts_;
};
