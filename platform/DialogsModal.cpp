// The modal machinery that dialogs and modal forms share: every other window
// disabled while one is open, the dialog tied to and centred on its owner,
// and a loop that ends when the dialog is hidden or the program is ending.
#include "DialogsQt.h"

#include "AccessibilityQt.h"
#include "Forms.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// The window manager's buttons beside a dialog's caption take about this
// many lines of its text in width.
constexpr int kTitleButtonsInLines = 12;

// Disables every other window of the application while a modal dialog is
// open, and gives each its enabled state and focus back afterwards. Qt's own
// modality only filters mouse and key events; a disabled window also refuses
// accessibility actions (what a screen reader or switch access performs),
// tells assistive technology that its controls are unavailable, and lets the
// form window refuse the window manager's close request.
class TModalBlock
{
public:
    explicit TModalBlock(const QWidget &dialog)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window == &dialog || !window->isEnabled())
                continue;
            TBlocked blocked{window, window->focusWidget()};
            // A box that loses the focus loses its selection too.
            if (auto *edit = qobject_cast<QLineEdit *>(blocked.focus.data())) {
                blocked.selectionStart = edit->selectionStart();
                blocked.selectionLength = edit->selectionLength();
                blocked.cursor = edit->cursorPosition();
            }
            blocked_.push_back(blocked);
            window->setEnabled(false);
        }
    }

    ~TModalBlock()
    {
        for (const TBlocked &blocked : blocked_) {
            if (!blocked.window)
                continue;
            blocked.window->setEnabled(true);
            QWidget *focus = blocked.focus;
            if (!focus || focus->window() != blocked.window)
                continue;
            focus->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
                if (blocked.selectionStart >= 0 && blocked.cursor == blocked.selectionStart)
                    edit->setSelection(blocked.selectionStart + blocked.selectionLength, -blocked.selectionLength);
                else if (blocked.selectionStart >= 0)
                    edit->setSelection(blocked.selectionStart, blocked.selectionLength);
                else
                    edit->setCursorPosition(blocked.cursor);
            }
        }
    }

    TModalBlock(const TModalBlock &) = delete;
    TModalBlock &operator=(const TModalBlock &) = delete;

private:
    struct TBlocked
    {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
    };
    std::vector<TBlocked> blocked_;
};

// The window a new dialog belongs to: the dialog it opens from, else the
// application's active form, else the main form.
QWindow *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->windowHandle())
        return modal->windowHandle();
    const TFormHost *host = FormHost();
    if (!host)
        return nullptr;
    for (const TForm *form : {host->ActiveForm(), host->MainForm()})
        if (form && form->Handle()->isVisible() && form->Handle()->windowHandle())
            return form->Handle()->windowHandle();
    return nullptr;
}

// Places a dialog so that its outer rectangle, frame included, is centred on
// the screen's free area. The frame exists only once the window manager has
// mapped the dialog, so it is first estimated from the owner's frame, which
// the same window manager drew, and corrected at the first paint, when the
// real one is known.
class TCentring : public QObject
{
public:
    TCentring(QDialog &dialog, const QWindow *owner) : dialog_(dialog)
    {
        if (owner)
            margins_ = owner->frameMargins();
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The layout has just given the dialog its final size, and the
            // window system has not mapped it yet.
            Place();
            break;
        case QEvent::Paint:
            if (!corrected_) {
                corrected_ = true;
                const QWindow *window = dialog_.windowHandle();
                if (window && window->frameMargins() != margins_) {
                    margins_ = window->frameMargins();
                    Place();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Place()
    {
        const QScreen *screen = DialogScreen();
        if (!screen)
            return;
        QRect outer(QPoint(), dialog_.size().grownBy(margins_));
        outer.moveCenter(screen->availableGeometry().center());
        // The client area's geometry, unlike a window's position, never
        // includes the frame, before mapping or after.
        dialog_.setGeometry(QRect(outer.topLeft() + QPoint(margins_.left(), margins_.top()), dialog_.size()));
    }

    QDialog &dialog_;
    QMargins margins_;
    bool corrected_ = false;
};

// Ends a modal loop when its window is closed, hidden by the program or destroyed.
class TEndOnHide : public QObject
{
public:
    TEndOnHide(QWidget &window, QEventLoop &loop) : loop_(loop)
    {
        window.installEventFilter(this);
        connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window system hides a window that is minimised or on another
        // workspace, and shows it again; only a hide of the program's own,
        // a close, ends the loop.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            loop_.quit();
        return false;
    }

private:
    QEventLoop &loop_;
};

bool terminated()
{
    const TFormHost *host = FormHost();
    return host && host->Terminated();
}

[[noreturn]] void abortForTermination()
{
    throw EAbort("the application is ending");
}

} // namespace

void PrepareDialogWindow(QDialog &dialog, const QString &caption)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(caption);
    dialog.setWindowModality(Qt::ApplicationModal);
}

// Ties a modal window to the window it opens from, before it is shown, and
// returns that window, or nullptr. The window manager must not take the
// modal window for one of its own: one that belongs to the window it blocks
// is minimised and restored with it, and stays above it. The tie is made on
// the native window, as a widget parent would pass its disabled state on.
QWindow *tieToOwner(QWidget &window)
{
    if (terminated())
        abortForTermination();
    QWindow *owner = ownerWindow();
    InstallAccessibleRoles();
    window.setWindowModality(Qt::ApplicationModal);
    window.winId();
    if (owner)
        window.windowHandle()->setTransientParent(owner);
    return owner;
}

int ExecModal(QDialog &dialog)
{
    QWindow *owner = tieToOwner(dialog);
    // A dialog is wide enough for its title bar to show the caption in full
    // beside the window manager's buttons, which take about twelve lines'
    // height; its row of buttons carries that width.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        QFont titleFont = dialog.font();
        titleFont.setBold(true);
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        buttons->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle())
                                 + kTitleButtonsInLines * dialog.fontMetrics().height() - margins.left()
                                 - margins.right());
    }
    dialog.adjustSize();
    TCentring centring(dialog, owner);
    const TModalBlock block(dialog);
    const int result = dialog.exec();
    if (terminated())
        abortForTermination();
    return result;
}

void RunModalWindow(QWidget &window, const std::function<void()> &show)
{
    tieToOwner(window);
    const TModalBlock block(window);
    QEventLoop loop;
    const TEndOnHide end(window, loop);
    show();
    // A window that a handler closed while it was being shown is not waited for.
    if (window.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (terminated())
        abortForTermination();
}
