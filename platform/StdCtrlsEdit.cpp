// The one-line edit box, which stays cheap to wait in even with a megabyte
// pasted into it.
#include "StdCtrls.h"

#include "AccessibilityQt.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

namespace {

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
    // Marked before anything can ask assistive technology about it, so that
    // it never gets Qt's own description, which offers editing while disabled.
    SetAccessibleRole(*edit, QAccessible::EditableText);
    new TSteadyCursorForLongText(edit);
    return edit;
}

} // namespace

TEdit::TEdit(TComponent *owner, TControl *parent) : TControl(owner, newEditWidget(ParentWidget(parent)), parent)
{
    auto *edit = HandleAs<QLineEdit>();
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
            edit->setText(QString::fromStdString(text_));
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
    return HandleAs<QLineEdit>()->text().toStdString();
}

void TEdit::SetText(const String &text)
{
    settingText_ = true;
    HandleAs<QLineEdit>()->setText(QString::fromStdString(text));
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
    return HandleAs<QLineEdit>()->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly)
{
    HandleAs<QLineEdit>()->setReadOnly(readOnly);
}

String TEdit::TextHint() const
{
    return HandleAs<QLineEdit>()->placeholderText().toStdString();
}

void TEdit::SetTextHint(const String &hint)
{
    HandleAs<QLineEdit>()->setPlaceholderText(QString::fromStdString(hint));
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
