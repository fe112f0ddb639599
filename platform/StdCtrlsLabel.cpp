// The label: a caption shown as written, sized to its text or cut with an
// ellipsis, and the control it names for the keyboard and screen readers.
#include "StdCtrls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

// A one-line caption starts at the window's leading edge, whatever
// direction its own text runs in, so that the line does not jump from side
// to side between names: a text that runs against the window's direction is
// led by a mark of the window's direction and isolated in its own, the
// direction of its first strong character. When it does not fit, it is cut
// at its logical end, a whole grapheme at a time, and the ellipsis goes
// inside the isolate, so that it stands where the text was cut, on the left
// of a right-to-left name.
QString isolatedLine(const QString &text, const QFontMetrics &metrics, int width, Qt::LayoutDirection direction,
                     bool elide)
{
    const bool against = text.isRightToLeft() != (direction == Qt::RightToLeft) && !text.isEmpty();
    // The mark of the window's direction, and the text isolated, each piece
    // as the layer's one isolate makes it.
    const QString mark = direction == Qt::RightToLeft ? QStringLiteral("\u200F") : QStringLiteral("\u200E");
    const auto placed = [&](const QString &piece) {
        return against ? mark + QString::fromStdString(Isolated(piece.toStdString())) : piece;
    };
    const QString whole = placed(text);
    if (!elide || metrics.horizontalAdvance(whole) <= width)
        return whole;
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < text.size(); at = graphemes.toNextBoundary())
        cuts.push_back(at);
    const auto shown = [&](qsizetype length) { return placed(text.left(length) + QChar(0x2026)); };
    // The longest start that fits with its ellipsis; width grows with the
    // length, so the search halves the candidates each time.
    qsizetype fits = 0;
    std::size_t low = 0;
    std::size_t high = cuts.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (metrics.horizontalAdvance(shown(cuts[middle])) <= width) {
            fits = cuts[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return shown(fits);
}

} // namespace

TLabel::TLabel(TComponent *owner, TControl *parent) : TControl(owner, new QLabel(ParentWidget(parent)), parent)
{
    auto *label = HandleAs<QLabel>();
    // A caption is shown exactly as written, even when it looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::CaptionChanged()
{
    ShowCaption();
    if (IsLoaded())
        AdjustSize();
}

void TLabel::ShowCaption()
{
    auto *label = HandleAs<QLabel>();
    const QString text = QString::fromStdString(Caption());
    // Eliding needs the final font and width, which a loading label lacks;
    // it is done once, when the loaded form sizes its labels.
    if (!endEllipsis_ || wordWrap_ || !IsLoaded()) {
        label->setText(text);
        return;
    }
    label->setText(isolatedLine(text, label->fontMetrics(), Width(), label->layoutDirection(), !autoSize_));
    // Assistive technology hears the whole text, without the isolates
    // that only place its parts.
    QString heard = text;
    heard.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    label->setAccessibleName(heard);
}

void TLabel::SetEndEllipsis(bool endEllipsis)
{
    endEllipsis_ = endEllipsis;
    ShowCaption();
}

void TLabel::SetFocusControl(TControl *control)
{
    focusControl_ = control;
    HandleAs<QLabel>()->setBuddy(control ? control->Handle() : nullptr);
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (endEllipsis_)
        ShowCaption();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (IsLoaded())
        AdjustSize();
}

void TLabel::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    HandleAs<QLabel>()->setWordWrap(wordWrap);
    if (IsLoaded())
        AdjustSize();
}

void TLabel::AdjustSize()
{
    if (endEllipsis_)
        ShowCaption();
    if (!autoSize_)
        return;
    auto *label = HandleAs<QLabel>();
    // A wrapping label keeps its width and grows downwards; any other label
    // takes the size of its one line of text.
    if (wordWrap_)
        SetBounds(Left(), Top(), Width(), label->heightForWidth(Width()));
    else {
        const QSize size = label->fontMetrics().size(0, label->text());
        SetBounds(Left(), Top(), size.width(), size.height());
    }
}

const TPropertyTable &TLabel::Properties()
{
    static const TPropertyTable table = ExtendProperties<TLabel>(TControl::Properties(), {
        {"Caption", Setter(&TLabel::SetCaption, ReadText)},
        {"AutoSize", Setter(&TLabel::SetAutoSize, ReadBoolean)},
        {"WordWrap", Setter(&TLabel::SetWordWrap, ReadBoolean)},
        {"EllipsisPosition", [](TLabel &c, const TFormValue &v, TLoadContext &) {
             const String position = ReadIdentifier(v);
             if (position != "epNone" && position != "epEndEllipsis")
                 throw Exception("expects epNone or epEndEllipsis, not " + position);
             c.SetEndEllipsis(position == "epEndEllipsis");
         }},
        {"FocusControl", [](TLabel &c, const TFormValue &v, TLoadContext &context) {
             context.Reference(ReadIdentifier(v), [&c](TComponent *component) {
                 auto *control = dynamic_cast<TControl *>(component);
                 if (!control || !control->CanFocus())
                     throw Exception("FocusControl names " + component->Name() + ", which cannot take the focus");
                 c.SetFocusControl(control);
             });
         }},
    });
    return table;
}
