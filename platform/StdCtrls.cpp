#include "StdCtrls.h"

#include "AccessibilityQt.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

QString toQString(const String &text)
{
    return QString::fromStdString(text);
}

// A push button that Enter presses while it has the focus, as Space does; it
// is never the window's default button, so Enter elsewhere does not press it.
class TPushButtonWidget : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->modifiers() == Qt::NoModifier
            && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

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
    const bool against = text.isRightToLeft() != (direction == Qt::RightToLeft);
    QString lead;
    QString end;
    if (against && !text.isEmpty()) {
        lead = direction == Qt::RightToLeft ? QStringLiteral("\u200F\u2068") : QStringLiteral("\u200E\u2068");
        end = QChar(0x2069);
    }
    const QString whole = lead + text + end;
    if (!elide || metrics.horizontalAdvance(whole) <= width)
        return whole;
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < text.size(); at = graphemes.toNextBoundary())
        cuts.push_back(at);
    const auto shown = [&](qsizetype length) { return lead + text.left(length) + QChar(0x2026) + end; };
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

// Marked before anything can ask assistive technology about it, so that
// it never gets Qt's own description, which offers editing while disabled.
// Qt lays out and draws a line edit's whole text on every paint: with a
// megabyte pasted in, each blink of the cursor costs a quarter of a second,
// and the program burns a quarter of a core while it waits. Past the length
// of anything a person types, the cursor stops blinking and stays as it was
// last drawn, shown after each key, so that the box costs nothing while it
// waits. The blink is a timer of the box's line control; if a later Qt has
// no such object, the box simply blinks.
class TSteadyCursorForLongText : public QObject
{
public:
    static constexpr qsizetype kLongText = 4096;

    explicit TSteadyCursorForLongText(QLineEdit *edit) : QObject(edit), edit_(edit)
    {
        for (QObject *child : edit->children())
            if (child->inherits("QWidgetLineControl"))
                child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && edit_->text().size() > kLongText)
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *edit_;
};

QLineEdit *newEditWidget(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    SetAccessibleRole(*edit, QAccessible::EditableText);
    new TSteadyCursorForLongText(edit);
    return edit;
}

} // namespace

TLabel::TLabel(TComponent *owner, TControl *parent) : TControl(owner, new QLabel(ParentWidget(parent)), parent)
{
    auto *label = static_cast<QLabel *>(Handle());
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
    auto *label = static_cast<QLabel *>(Handle());
    const QString text = toQString(Caption());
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
    static_cast<QLabel *>(Handle())->setBuddy(control ? control->Handle() : nullptr);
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
    static_cast<QLabel *>(Handle())->setWordWrap(wordWrap);
    if (IsLoaded())
        AdjustSize();
}

void TLabel::AdjustSize()
{
    if (endEllipsis_)
        ShowCaption();
    if (!autoSize_)
        return;
    auto *label = static_cast<QLabel *>(Handle());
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

TEdit::TEdit(TComponent *owner, TControl *parent) : TControl(owner, newEditWidget(ParentWidget(parent)), parent)
{
    auto *edit = static_cast<QLineEdit *>(Handle());
    // A one-line box taller than its text keeps the text on its first line.
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setFocusPolicy(Qt::StrongFocus);
    // An edit box has no length limit of its own; Qt's default would cut a
    // long paste at 32,767 characters without a word.
    edit->setMaxLength(std::numeric_limits<int>::max());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit](const QString &text) {
        // Assistive technology edits a box through calls that neither a
        // disabled nor a read-only box refuses. Only the program may change
        // such a box, so any other change is taken back unseen.
        if (!settingText_ && (!edit->isEnabled() || edit->isReadOnly())) {
            const QSignalBlocker quiet(edit);
            edit->setText(toQString(text_));
            return;
        }
        text_ = text.toStdString();
        // While the definition loads, the form's fields are not all bound
        // yet, so a handler would find some of them empty; the definition's
        // own Text is no change the program needs to hear of.
        if (IsLoaded())
            Dispatch(OnChange, this);
    });
}

String TEdit::Text() const
{
    return static_cast<QLineEdit *>(Handle())->text().toStdString();
}

void TEdit::SetText(const String &text)
{
    settingText_ = true;
    static_cast<QLineEdit *>(Handle())->setText(toQString(text));
    settingText_ = false;
}

void TEdit::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (IsLoaded())
        AdjustSize();
}

bool TEdit::ReadOnly() const
{
    return static_cast<QLineEdit *>(Handle())->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly)
{
    static_cast<QLineEdit *>(Handle())->setReadOnly(readOnly);
}

String TEdit::TextHint() const
{
    return static_cast<QLineEdit *>(Handle())->placeholderText().toStdString();
}

void TEdit::SetTextHint(const String &hint)
{
    static_cast<QLineEdit *>(Handle())->setPlaceholderText(toQString(hint));
}

void TEdit::AdjustSize()
{
    if (!autoSize_)
        return;
    // The box is one line of its font plus three pixels of frame and margin
    // above and below, which gives 19 pixels for a 13-pixel line; never less
    // than the style needs around one line, or a style with a thicker frame
    // would cut the typed text.
    const int lineHeight = QFontMetrics(Handle()->font()).height();
    constexpr int kFrameAndMargins = 6;
    SetBounds(Left(), Top(), Width(), std::max(lineHeight + kFrameAndMargins, Handle()->minimumSizeHint().height()));
}

const TPropertyTable &TEdit::Properties()
{
    static const TPropertyTable table = ExtendProperties<TEdit>(TControl::Properties(), {
        {"Text", Setter(&TEdit::SetText, ReadText)},
        {"AutoSize", Setter(&TEdit::SetAutoSize, ReadBoolean)},
        {"ReadOnly", Setter(&TEdit::SetReadOnly, ReadBoolean)},
        {"TextHint", Setter(&TEdit::SetTextHint, ReadText)},
        {"OnChange", Event(&TEdit::OnChange)},
    });
    return table;
}

TButton::TButton(TComponent *owner, TControl *parent)
    : TControl(owner, new TPushButtonWidget(ParentWidget(parent)), parent)
{
    auto *button = static_cast<QPushButton *>(Handle());
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        // Assistive technology presses a button with an animated click, which
        // ends a moment after it began; a dialog may have blocked the window
        // in between, and a blocked window runs nothing.
        if (button->isEnabled())
            Dispatch(OnClick, this);
    });
}

void TButton::SetCancel(bool cancel)
{
    delete cancel_;
    cancel_ = nullptr;
    if (!cancel)
        return;
    auto *button = static_cast<QPushButton *>(Handle());
    // The shortcut belongs to the window the button is in, wherever the focus is.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), button, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
    cancel_ = shortcut;
}

void TButton::CaptionChanged()
{
    static_cast<QPushButton *>(Handle())->setText(toQString(Caption()));
}

const TPropertyTable &TButton::Properties()
{
    static const TPropertyTable table = ExtendProperties<TButton>(TControl::Properties(), {
        {"Caption", Setter(&TButton::SetCaption, ReadText)},
        {"Cancel", Setter(&TButton::SetCancel, ReadBoolean)},
        {"OnClick", Event(&TButton::OnClick)},
    });
    return table;
}

TRadioButton::TRadioButton(TComponent *owner, TControl *parent)
    : TControl(owner, new QRadioButton(ParentWidget(parent)), parent)
{
    auto *button = static_cast<QRadioButton *>(Handle());
    button->setFocusPolicy(Qt::StrongFocus);
    // Every route that chooses the button, a click, Space, an arrow key, an
    // assistive press or the program, ends in this one signal. A blocked
    // window runs nothing, as for a push button.
    QObject::connect(button, &QRadioButton::toggled, button, [this, button](bool checked) {
        UpdateTabStops();
        if (checked && IsLoaded() && button->isEnabled())
            Dispatch(OnClick, this);
    });
}

void TRadioButton::UpdateTabStops()
{
    if (!Parent())
        return;
    std::vector<TRadioButton *> group;
    bool chosen = false;
    for (TControl *sibling : Parent()->Controls())
        if (auto *button = dynamic_cast<TRadioButton *>(sibling)) {
            group.push_back(button);
            chosen = chosen || button->Checked();
        }
    for (TRadioButton *button : group)
        button->Handle()->setFocusPolicy(!chosen || button->Checked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioButton::Checked() const
{
    return static_cast<QRadioButton *>(Handle())->isChecked();
}

void TRadioButton::SetChecked(bool checked)
{
    auto *button = static_cast<QRadioButton *>(Handle());
    // Qt keeps the chosen button of a group chosen; the program may still
    // take the choice back, leaving none chosen, as at first.
    button->setAutoExclusive(checked);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

void TRadioButton::CaptionChanged()
{
    static_cast<QRadioButton *>(Handle())->setText(toQString(Caption()));
}

const TPropertyTable &TRadioButton::Properties()
{
    static const TPropertyTable table = ExtendProperties<TRadioButton>(TControl::Properties(), {
        {"Caption", Setter(&TRadioButton::SetCaption, ReadText)},
        {"Checked", Setter(&TRadioButton::SetChecked, ReadBoolean)},
        {"OnClick", Event(&TRadioButton::OnClick)},
    });
    return table;
}

TGroupBox::TGroupBox(TComponent *owner, TControl *parent)
    : TControl(owner, new QGroupBox(ParentWidget(parent)), parent)
{
}

void TGroupBox::CaptionChanged()
{
    static_cast<QGroupBox *>(Handle())->setTitle(toQString(Caption()));
}

const TPropertyTable &TGroupBox::Properties()
{
    static const TPropertyTable table = ExtendProperties<TGroupBox>(TControl::Properties(), {
        {"Caption", Setter(&TGroupBox::SetCaption, ReadText)},
    });
    return table;
}
