// Drives the modal dialogs that code under test opens.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;

#include <QTimer>

#include <functional>
#include <vector>

// Runs action on the next modal dialog that opens, once; call it before the
// code that opens the dialog. A dialog that never opens fails the test.
void WhenModal(std::function<void(QWidget *dialog)> action);

// What a dialog showed: its caption, its text, the captions of its buttons
// and whether it had an icon.
struct SeenDialog
{
    QString caption;
    QString text;
    QStringList buttons;
    bool hasIcon = false;
    bool critical = false;
};
SeenDialog Describe(QWidget *dialog);

// Types text into a widget one character at a time, as key presses that
// carry the character, so that any script can be typed.
void TypeText(QWidget *widget, const QString &text);

// Names the file in a file dialog as a person does, typed into its name box
// and confirmed with Enter; the dialog's own selection follows its folder's
// listing, which arrives when it likes, and is no place to set it.
void TypeFileName(QWidget *fileDialog, const QString &path);

// The dialog's edit box; a dialog without one fails the test.
QLineEdit *EditOf(QWidget *dialog);

// Runs every event that is ready and every event that those cause, until
// none is left: the moment to assert that something did not happen.
void ProcessEventsUntilIdle();

// Clicks the dialog's button with the given caption, mnemonics ignored, or
// with the given name for a screen reader.
void ClickButton(QWidget *dialog, const QString &caption);

// Records the next modal dialog and answers it with the button of that caption.
void AnswerNextModal(SeenDialog &seen, const QString &button);

// While it lives, records every modal dialog that opens and answers each with
// the next step; a dialog beyond the steps fails the test and is dismissed
// with its first button, so that a test never hangs in a dialog.
class DialogScript
{
public:
    using Step = std::function<void(QWidget *dialog)>;
    explicit DialogScript(std::vector<Step> steps = {});
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    std::vector<SeenDialog> seen;

    // A step that clicks the button of that caption.
    static Step Click(const QString &caption);

private:
    void Poll();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer *timer_;
};
