#include "Controls.h"

#include "AccessibilityQt.h"
#include "GraphicsQt.h"

#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxLength = 32767;
constexpr int kMaxFontHeight = 1000;

// The largest button that is drawn to learn the colour of a button's face.
constexpr int kProbeWidth = 160;
constexpr int kProbeHeight = 80;

// The colour of a button's face as its style draws it, taken from a button
// of at most a modest size: styles draw the whole face at once, so even a
// part of a huge button would cost an image of its full size.
QColor drawnButtonFace(const QWidget &button)
{
    QPushButton probe;
    probe.setStyle(button.style());
    probe.setPalette(button.palette());
    probe.setFont(button.font());
    probe.resize(std::min(button.width(), kProbeWidth), std::min(button.height(), kProbeHeight));
    return CommonestColor(probe.grab().toImage());
}

// A plain tip in lines of at most kTipLineLength characters, a character
// outside the Basic Multilingual Plane kept whole.
constexpr int kTipLineLength = 60;

QString tipLines(const QString &text)
{
    QString lines;
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n'))
            length = -1;
        else if (length == kTipLineLength && !c.isLowSurrogate()) {
            lines += QLatin1Char('\n');
            length = 0;
        }
        lines += c;
        if (!c.isLowSurrogate())
            ++length;
    }
    return lines;
}

} // namespace

TControl::TControl(TComponent *owner, QWidget *widget, TControl *parent) : TComponent(owner), widget_(widget)
{
    InstallAccessibleRoles();
    if (parent)
        SetParent(parent);
}

TControl::~TControl()
{
    // Children are destroyed first, while the widget they live in still exists.
    DestroyComponents();
    if (parent_) {
        auto &siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete widget_;
}

void TControl::SetParent(TControl *parent)
{
    if (parent_ == parent)
        return;
    if (parent_) {
        auto &siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    parent->controls_.push_back(this);
    if (widget_->parentWidget() != parent->Handle())
        widget_->setParent(parent->Handle());
    // A child that is not hidden shows with its parent; showing it now would
    // lay out its contents while the definition is still being read.
    if (!visible_)
        widget_->hide();
    else if (parent->Handle()->isVisible())
        widget_->show();
    if (parentFont_)
        font_ = parent->Font();
    ApplyFont();
}

void TControl::StoreBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    StoreBounds(left, top, width, height);
    // A definition sets a place one number at a time, and a loading form
    // may scale it; the widget is placed once, when loading ends.
    if (loaded_)
        widget_->setGeometry(left, top, width, height);
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    // A top-level window is shown by its form, not when its definition loads.
    if (parent_)
        widget_->setVisible(visible);
}

void TControl::SetFocus()
{
    Handle()->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const
{
    return widget_->window()->focusWidget() == widget_;
}

bool TControl::Enabled() const
{
    // Its own setting, whatever a blocked window around it says.
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}

void TControl::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled);
}

const TFont &TControl::Font() const
{
    return font_;
}

void TControl::SetFont(const TFont &font)
{
    font_ = font;
    parentFont_ = false;
    // While a definition loads, a font changes once per Font property; the
    // widget gets the final one, and children their parent's, when loading ends.
    if (!loaded_)
        return;
    ApplyFont();
    for (TControl *child : controls_)
        child->ParentFontChanged();
    AdjustSize();
}

void TControl::ParentFontChanged()
{
    if (!parentFont_)
        return;
    font_ = parent_->Font();
    ApplyFont();
    for (TControl *child : controls_)
        child->ParentFontChanged();
}

void TControl::SetCaption(const String &caption)
{
    caption_ = caption;
    CaptionChanged();
}

void TControl::Loaded()
{
    // Parents come first, so a child that shows its parent's font gets the final one.
    if (parentFont_ && parent_)
        font_ = parent_->font_;
    loaded_ = true;
    if (parent_)
        widget_->setGeometry(left_, top_, width_, height_);
    ApplyFont();
    for (TControl *child : controls_)
        child->Loaded();
}

void TControl::SetHint(const String &hint)
{
    hint_ = hint;
    // A tool tip that looks like markup is shown as markup, so such a text is
    // escaped to stay literal. Any other text stays plain: a tip in markup
    // wraps, and a Chinese sentence, which may break anywhere, would wrap
    // every few characters. A plain tip wraps only where it has breaks, so a
    // long one gets them, or a long name without spaces would run off the
    // screen.
    const QString text = QString::fromStdString(hint);
    widget_->setToolTip(!Qt::mightBeRichText(text)
                            ? tipLines(text)
                            : "<p style='white-space:pre-wrap'>" + text.toHtmlEscaped() + "</p>");
    // Assistive technology would otherwise read the tool tip's markup aloud.
    widget_->setAccessibleDescription(text);
}

void TControl::ApplyFont()
{
    if (!loaded_)
        return;
    // A control in its parent's font takes it from its parent's widget, as Qt
    // passes a font down; setting it again on each one would make Qt
    // resolve and pass it down once more for every control.
    if (parentFont_ && parent_) {
        if (widget_->testAttribute(Qt::WA_SetFont))
            widget_->setFont(QFont());
    } else {
        widget_->setFont(ToQFont(font_));
    }
    // Text in the desktop's own text colour needs no palette of its own,
    // unless an enclosing control gave its text another colour.
    if (font_.Color == clWindowText && !paletteSet_) {
        bool inherited = false;
        for (const TControl *parent = parent_; parent && !inherited; parent = parent->parent_)
            inherited = parent->paletteSet_;
        if (!inherited)
            return;
    }
    // A design colour stays as it is unless it is too faint against what is
    // behind it, as on a dark desktop: then it is darkened or lightened just
    // enough to be read (WCAG 2 AA, with the lower ratio for large text).
    QPalette palette = widget_->palette();
    const QColor color = ToQColor(font_.Color);
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> roles[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    // A style may draw a push button's face in colours of its own, a dark
    // theme's style whatever the palette says, so the face is taken as drawn.
    // A radio button's caption lies on the window, not on a face.
    const bool button = qobject_cast<QPushButton *>(widget_) != nullptr;
    const QColor drawnFace = button ? drawnButtonFace(*widget_) : QColor();
    for (const auto &[text, background] : roles)
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor behind = button && background == QPalette::Button ? drawnFace
                                                                             : palette.color(group, background);
            palette.setColor(group, text, LegibleTextOn(color, behind, widget_->font()));
        }
    widget_->setPalette(palette);
    paletteSet_ = true;
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    parentColor_ = false;
    ApplyColor();
}

void TControl::ApplyColors()
{
    if (!parentColor_)
        ApplyColor();
    ApplyFont();
    for (TControl *child : controls_)
        child->ApplyColors();
}

void TControl::ApplyColor()
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(color_));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

void TControl::ChangeScale(double factor)
{
    auto scaled = [factor](int v) { return int(std::lround(v * factor)); };
    SetBounds(scaled(left_), scaled(top_), scaled(width_), scaled(height_));
    if (!parentFont_) {
        TFont font = font_;
        font.Height = std::max(1, scaled(font.Height));
        SetFont(font);
    }
    for (TControl *child : controls_)
        child->ChangeScale(factor);
}

const TPropertyTable &TControl::Properties()
{
    // Lengths beyond any screen are typing mistakes in a definition.
    static const auto position = [](const TFormValue &v) { return ReadIntegerIn(v, -kMaxLength, kMaxLength); };
    static const auto length = [](const TFormValue &v) { return ReadIntegerIn(v, 0, kMaxLength); };
    // A row for one attribute of the font.
    static const auto font = [](void (*change)(TFont &, const TFormValue &)) {
        return [change](TControl &c, const TFormValue &v, TLoadContext &) {
            TFont f = c.Font();
            change(f, v);
            c.SetFont(f);
        };
    };
    static const TPropertyTable table = ExtendProperties<TControl>({}, {
        {"Left", [](TControl &c, const TFormValue &v, TLoadContext &) {
             c.SetBounds(position(v), c.top_, c.width_, c.height_);
         }},
        {"Top", [](TControl &c, const TFormValue &v, TLoadContext &) {
             c.SetBounds(c.left_, position(v), c.width_, c.height_);
         }},
        {"Width", [](TControl &c, const TFormValue &v, TLoadContext &) {
             c.SetBounds(c.left_, c.top_, length(v), c.height_);
         }},
        {"Height", [](TControl &c, const TFormValue &v, TLoadContext &) {
             c.SetBounds(c.left_, c.top_, c.width_, length(v));
         }},
        {"Visible", Setter(&TControl::SetVisible, ReadBoolean)},
        {"Enabled", Setter(&TControl::SetEnabled, ReadBoolean)},
        {"Color", Setter(&TControl::SetColor, ReadColor)},
        {"TabOrder", Setter(&TControl::SetTabOrder, ReadInteger)},
        {"Hint", Setter(&TControl::SetHint, ReadText)},
        {"Font.Name", font([](TFont &f, const TFormValue &v) { f.Name = ReadText(v); })},
        {"Font.Height", font([](TFont &f, const TFormValue &v) { f.Height = ReadIntegerIn(v, 1, kMaxFontHeight); })},
        {"Font.Color", font([](TFont &f, const TFormValue &v) { f.Color = ReadColor(v); })},
        {"Font.Charset", font([](TFont &f, const TFormValue &v) { f.Charset = ReadCharset(v); })},
        {"Font.Style", font([](TFont &f, const TFormValue &v) { f.Style = ReadFontStyles(v); })},
        {"ParentFont", [](TControl &c, const TFormValue &v, TLoadContext &) {
             const bool parentFont = ReadBoolean(v);
             if (parentFont && c.parent_)
                 c.font_ = c.parent_->Font();
             c.parentFont_ = parentFont;
             c.ApplyFont();
         }},
    });
    return table;
}
