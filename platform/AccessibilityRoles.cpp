#include "AccessibilityQt.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "bmiAccessibleRole";

// A top-level window of the program: a form is a frame and a dialog a
// dialog, each named by its caption, and one that blocks the rest of the
// program says it is modal, which Qt leaves unsaid, so that a screen reader
// tells the user that nothing behind it can be reached.
class TWindowAccessible : public QAccessibleWidget
{
public:
    TWindowAccessible(QWidget *window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->isModal())
            state.modal = true;
        return state;
    }
};

// A one-line edit box of a form. It offers assistive technology the editing
// of its text only while the user could edit it too: a disabled or
// read-only box has its text to read and no editing, so that an assistive
// edit of it fails and says so, where Qt's own box would answer success and
// the layer would take the change back unseen.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit TEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return writable() ? static_cast<QAccessibleEditableTextInterface *>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value && writable())
            edit()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Where the character would stand unscrolled, after the frame and
        // the text margins: enough for a screen magnifier to follow.
        const QString text = edit()->text();
        const QFontMetrics metrics = edit()->fontMetrics();
        const int x = edit()->contentsRect().left() + 2 + metrics.horizontalAdvance(text.left(offset));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
        const QRect local(x, (edit()->height() - metrics.height()) / 2, width, metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int endIndex) override { edit()->setCursorPosition(endIndex); }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (!writable())
            return;
        QString changed = edit()->text();
        changed.replace(startOffset, endOffset - startOffset, text);
        edit()->setText(changed);
        edit()->setCursorPosition(int(startOffset + text.size()));
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    bool writable() const { return edit()->isEnabled() && !edit()->isReadOnly(); }
};

// Qt asks the most derived class first, and the last factory installed
// first for each class, so this one answers for plain widgets, dialogs and
// the forms' edit boxes before Qt does, and leaves every other class to Qt.
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QLineEdit")) {
        if (widget->property(kRoleProperty).toInt() == QAccessible::EditableText)
            return new TEditAccessible(static_cast<QLineEdit *>(widget));
        return nullptr;
    }
    if (className != QLatin1String("QWidget") && className != QLatin1String("QDialog"))
        return nullptr;
    if (widget->isWindow())
        return new TWindowAccessible(widget, qobject_cast<QDialog *>(widget) ? QAccessible::Dialog
                                                                             : QAccessible::Window);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

} // namespace

void InstallAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

void SetAccessibleRole(QWidget &widget, QAccessible::Role role)
{
    widget.setProperty(kRoleProperty, int(role));
}
