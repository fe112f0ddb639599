#include "AccessibilityQt.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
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

// A drop-down list of a form, named by its label as an edit box is, with the
// chosen item as its value. Qt's own description names it on Linux by its
// chosen item, leaving the label to a relation, so that a reader that names
// a control by its name alone would call it 公斤 rather than 「體重單位：」.
// Its one child is the list of items, which a screen reader reads and moves
// in once the list is opened by the press action.
class TComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit TComboBoxAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != pressAction() && action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A disabled list, or one in a window that a dialog blocks, opens
        // for nobody.
        if (combo()->isEnabled())
            combo()->showPopup();
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

// Qt asks the most derived class first, and the last factory installed
// first for each class, so this one answers for plain widgets, dialogs and
// the forms' edit boxes and drop-down lists before Qt does, and leaves every
// other class to Qt.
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
    if (className == QLatin1String("QComboBox")) {
        if (widget->property(kRoleProperty).toInt() == QAccessible::ComboBox)
            return new TComboBoxAccessible(static_cast<QComboBox *>(widget));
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
