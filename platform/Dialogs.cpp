#include "Dialogs.h"

#include "DialogsQt.h"
#include "Forms.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

QScreen *dialogScreen()
{
    if (const TForm *form = Application->MainForm())
        if (QScreen *screen = form->Handle()->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

// The widest that a dialog's text grows before it wraps: the dialog, its
// margins and whatever stands beside the text included, takes at most half
// the width of the screen's free area.
int textWidthLimit(const QLayout &layout, int besideText = 0)
{
    const QScreen *screen = dialogScreen();
    const int half = screen ? screen->availableGeometry().width() / 2 : 640;
    const QMargins margins = layout.contentsMargins();
    return std::max(1, half - margins.left() - margins.right() - besideText);
}

// The tallest that a dialog's text grows: the dialog, with its buttons and
// title bar, stays well inside the screen's free area.
int textHeightLimit()
{
    const QScreen *screen = dialogScreen();
    return std::max(100, (screen ? screen->availableGeometry().height() : 768) * 2 / 3);
}

// A label whose plain text wraps at word boundaries and, where a run has no
// break in it (a long name, a long number), anywhere, so that no character
// is ever cut off. It sizes itself to its text, up to a width limit; being a
// QLabel, it reads out to assistive technology as static text.
class TWrappingLabel : public QLabel
{
public:
    TWrappingLabel(const QString &text, int widthLimit, int heightLimit)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        ensurePolished();
        const QFontMetrics metrics = fontMetrics();
        // Text too long to fit even wrapped loses its middle to an
        // ellipsis, so that its start and end show and the cut can be seen.
        const QString shown = fittedText(text, metrics, widthLimit, heightLimit);
        setText(shown);
        const int natural = metrics.boundingRect(QRect(0, 0, widthLimit, 0), 0, shown).width();
        const int width = std::min(natural + 1, widthLimit);
        const int height = metrics.boundingRect(QRect(0, 0, width, 0), kFlags, shown).height();
        setFixedSize(width, std::max(height, metrics.height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), kFlags, palette(), isEnabled(), text(), foregroundRole());
    }

private:
    static constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

    static int wrappedHeight(const QString &text, const QFontMetrics &metrics, int width)
    {
        return metrics.boundingRect(QRect(0, 0, width, 0), kFlags, text).height();
    }

    static QString elided(const QString &text, qsizetype keep)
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

    static QString fittedText(const QString &text, const QFontMetrics &metrics, int width, int heightLimit)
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
};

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
            Blocked blocked{window, window->focusWidget()};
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
        for (const Blocked &blocked : blocked_) {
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
    struct Blocked
    {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
    };
    std::vector<Blocked> blocked_;
};

// The window a new dialog belongs to: the dialog it opens from, else the
// application's active form, else the main form.
QWindow *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->windowHandle())
        return modal->windowHandle();
    for (const TForm *form : {Application->ActiveForm(), Application->MainForm()})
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
        const QScreen *screen = dialogScreen();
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

[[noreturn]] void abortForTermination()
{
    throw EAbort("the application is ending");
}

// Gives a dialog a title bar with a close button only, as dialogs have, and
// makes it modal for the whole application.
void prepareDialogWindow(QDialog &dialog, const QString &caption)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(caption);
    dialog.setWindowModality(Qt::ApplicationModal);
}

// Runs a dialog modally and returns exec()'s result.
//
// Once the application is ending, nothing could answer a dialog: Qt returns
// from every later exec() at once, so a handler that asks again until it
// gets an answer would spin forever with no window on screen. So a dialog
// neither opens once the application is ending nor returns when it starts
// ending while the dialog is up; EAbort unwinds the handler that waited for
// it instead, and the dispatch of handlers swallows it.
int execModal(QDialog &dialog)
{
    if (Application->Terminated())
        abortForTermination();
    // The window manager must not take the dialog for a window of its own:
    // one that belongs to the window it blocks is minimised and restored
    // with it, and stays above it. The tie is made on the native window, as
    // a widget parent would pass its disabled state on to the dialog.
    QWindow *owner = ownerWindow();
    dialog.winId();
    if (owner)
        dialog.windowHandle()->setTransientParent(owner);
    // A dialog is wide enough for its title bar to show the caption in full
    // beside the window manager's buttons, which take about twelve lines'
    // height; its row of buttons carries that width.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        QFont titleFont = dialog.font();
        titleFont.setBold(true);
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        buttons->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle())
                                 + 12 * dialog.fontMetrics().height() - margins.left() - margins.right());
    }
    dialog.adjustSize();
    TCentring centring(dialog, owner);
    const TModalBlock block(dialog);
    const int result = dialog.exec();
    if (Application->Terminated())
        abortForTermination();
    return result;
}

// A message box built on QDialog rather than QMessageBox, whose label cannot
// wrap a run with no break in it. As in the system's message box, a letter
// alone presses the button that it is the mnemonic of, and a box without a
// button meaning "cancel" refuses Esc and close requests.
class TMessageDialog : public QDialog
{
public:
    explicit TMessageDialog(bool canEscape) : canEscape_(canEscape) {}

    void reject() override
    {
        if (canEscape_)
            QDialog::reject();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
            for (QPushButton *button : findChildren<QPushButton *>())
                if (QKeySequence::mnemonic(button->text()) == withAlt) {
                    button->click();
                    return;
                }
        }
        QDialog::keyPressEvent(event);
    }

private:
    bool canEscape_;
};

} // namespace

TMessageAnswer RunMessageBox(const QString &caption, const QString &text, bool stopIcon, TMessageButtons buttons)
{
    TMessageDialog dialog(buttons == TMessageButtons::Ok);
    prepareDialogWindow(dialog, caption);
    auto *layout = new QGridLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    int besideText = 0;
    if (stopIcon) {
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("stopIcon"));
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &dialog).pixmap(size));
        icon->setAlignment(Qt::AlignTop);
        layout->addWidget(icon, 0, 0);
        besideText = size + layout->horizontalSpacing();
    }
    layout->addWidget(new TWrappingLabel(text, textWidthLimit(*layout, besideText), textHeightLimit()), 0,
                      stopIcon ? 1 : 0, 1,
                      stopIcon ? 1 : 2, Qt::AlignLeft | Qt::AlignTop);

    auto *box = new QDialogButtonBox;
    box->setCenterButtons(true);
    QPushButton *first = nullptr;
    if (buttons == TMessageButtons::YesNo) {
        first = box->addButton(QDialogButtonBox::Yes);
        box->addButton(QDialogButtonBox::No);
    } else {
        first = box->addButton(QDialogButtonBox::Ok);
    }
    // Plain captions, as the system's message box has, without the style's pictures.
    for (QAbstractButton *button : box->buttons())
        button->setIcon(QIcon());
    first->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog, [&dialog, box](QAbstractButton *button) {
        dialog.done(box->standardButton(button));
    });
    layout->addWidget(box, 1, 0, 1, 2);

    const int answer = execModal(dialog);
    if (buttons == TMessageButtons::Ok)
        return TMessageAnswer::Ok;
    return answer == QDialogButtonBox::Yes ? TMessageAnswer::Yes : TMessageAnswer::No;
}

void ShowMessage(const String &Text)
{
    RunMessageBox(QString::fromStdString(Application->Title()), QString::fromStdString(Text), false,
                  TMessageButtons::Ok);
}

namespace {

constexpr std::size_t kInputBoxLimit = 255;

// The bytes that the unit at i of text takes in the code page, counted
// without encoding the text again: one for a unit below U+0080, two for any
// other character, a surrogate pair included (its second unit counts none).
std::size_t unitCost(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.unicode() < 0x80)
        return 1;
    if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
        return 0;
    return 2;
}

std::size_t byteLength(const QString &text)
{
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes += unitCost(text, i);
    return bytes;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f')
           || c == QChar(0x85) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The box holds one line: every line break in text that reaches it, a CR LF
// pair included, becomes one space.
QString oneLine(const QString &text, int *pos = nullptr)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineBreak(c)) {
            result += c;
            continue;
        }
        result += QLatin1Char(' ');
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            if (pos && *pos > result.size())
                --*pos;
            ++i;
        }
    }
    return result;
}

// Keeps the edit box to one line within its byte limit, whichever way text
// arrives: typed, pasted, dropped or committed by an input method. What was
// just put in ends at the cursor, so text that passes the limit is cut from
// there backwards, a whole character at a time. When nothing of it would be
// left, the input is refused whole, so that the text and the selection it
// would have replaced stay as they were.
qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n < shorter && a.at(n) == b.at(n))
        ++n;
    return n;
}

class TOneLineByteLimitValidator : public QValidator
{
public:
    TOneLineByteLimitValidator(std::size_t limit, QLineEdit *edit) : QValidator(edit), limit_(limit)
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
            // Text set from code, and so an assistive technology's edit,
            // goes through validate(), but Qt keeps it even when validate()
            // refuses it; the refusal is enforced here.
            QString checked = text;
            int pos = edit->cursorPosition();
            if (validate(checked, pos) == Invalid)
                checked = previous_;
            if (checked != text) {
                edit->setText(checked);
                return;
            }
            // The text before each change shows where the next change began.
            previous_ = text;
        });
    }

    State validate(QString &input, int &pos) const override
    {
        input = oneLine(input, &pos);
        std::size_t bytes = byteLength(input);
        if (bytes <= limit_)
            return Acceptable;
        // What was put in ends at the cursor; but text set from code (an
        // assistive technology's edit) leaves the cursor at the end, and
        // then it ends where the old text's end begins again.
        const qsizetype shorter = std::min(input.size(), previous_.size());
        const qsizetype prefix = commonPrefix(input, previous_);
        int end = pos;
        if (pos == input.size()) {
            qsizetype suffix = 0;
            while (suffix < shorter - prefix
                   && input.at(input.size() - 1 - suffix) == previous_.at(previous_.size() - 1 - suffix))
                ++suffix;
            end = int(input.size() - suffix);
            if (end < input.size() && end > 0 && input.at(end).isLowSurrogate() && input.at(end - 1).isHighSurrogate())
                ++end;
        }
        // It began where the new text first differs from the old, and no
        // later than the text grew by before its end: a paste that repeats
        // the text after it would otherwise seem to begin further on.
        int start = int(std::min<qsizetype>(prefix, end));
        if (input.size() > previous_.size())
            start = std::max(0, std::min(start, int(end - (input.size() - previous_.size()))));
        if (start > 0 && input.at(start - 1).isHighSurrogate())
            --start;
        // Counted down as characters are let go, and cut once, so that a
        // long paste costs time in proportion to its length.
        pos = end;
        int cut = pos;
        while (bytes > limit_ && cut > start) {
            const int width =
                cut - start >= 2 && input.at(cut - 1).isLowSurrogate() && input.at(cut - 2).isHighSurrogate() ? 2 : 1;
            for (int i = 1; i <= width; ++i)
                bytes -= unitCost(input, cut - i);
            cut -= width;
        }
        input.remove(cut, pos - cut);
        pos = cut;
        return bytes <= limit_ && pos > start ? Acceptable : Invalid;
    }

private:
    std::size_t limit_;
    QString previous_;
};

} // namespace

String InputBox(const String &Caption, const String &Prompt, const String &Default)
{
    QDialog dialog;
    prepareDialogWindow(dialog, QString::fromStdString(Caption));

    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString promptText = QString::fromStdString(Prompt);
    auto *prompt = new TWrappingLabel(promptText, textWidthLimit(*layout), textHeightLimit() / 2);

    auto *edit = new QLineEdit;
    auto *validator = new TOneLineByteLimitValidator(kInputBoxLimit, edit);
    edit->setValidator(validator);
    // The validator holds text set from code to the same rule: a default
    // too long for the box keeps the start that fits.
    edit->setText(QString::fromStdString(Default));
    edit->selectAll();
    edit->setMinimumWidth(QFontMetrics(edit->font()).averageCharWidth() * 40);
    // The prompt names the box for assistive technology, without the blanks
    // that pad it on screen.
    prompt->setBuddy(edit);
    edit->setAccessibleName(promptText.trimmed());

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    for (QAbstractButton *button : buttons->buttons())
        button->setIcon(QIcon());
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);

    edit->setFocus();
    if (execModal(dialog) == QDialog::Accepted)
        return edit->text().toStdString();
    return Default;
}
