// What every dialog of the layer shares: the limits of its text, a label
// that wraps any text, its window and its modal run, which modal forms
// share too; and the message box behind the application's. The Qt-facing
// part of Dialogs, for the layer's own sources only.
#pragma once

#include "Dialogs.h"

#include <QLabel>

#include <functional>

class QDialog;
class QLayout;
class QScreen;

// The screen that dialogs open on: the main form's, else the primary one.
QScreen *DialogScreen();

// The widest that a dialog's text grows before it wraps: the dialog, its
// margins and whatever stands beside the text included, takes at most half
// the width of the screen's free area.
int TextWidthLimit(const QLayout &layout, int besideText = 0);

// The tallest that a dialog's text grows: the dialog, with its buttons and
// title bar, stays well inside the screen's free area.
int TextHeightLimit();

// A label whose plain text wraps at word boundaries and, where a run has no
// break in it (a long name, a long number), anywhere, so that no character
// is ever cut off. It sizes itself to its text, up to a width limit; being a
// QLabel, it reads out to assistive technology as static text.
class TWrappingLabel : public QLabel
{
public:
    TWrappingLabel(const QString &text, int widthLimit, int heightLimit);

protected:
    void paintEvent(QPaintEvent *) override;
};

// Gives a dialog a title bar with a close button only, as dialogs have, and
// makes it modal for the whole application.
void PrepareDialogWindow(QDialog &dialog, const QString &caption);

// Runs a dialog modally and returns exec()'s result.
//
// Once the application is ending, nothing could answer a dialog: Qt returns
// from every later exec() at once, so a handler that asks again until it
// gets an answer would spin forever with no window on screen. So a dialog
// neither opens once the application is ending nor returns when it starts
// ending while the dialog is up; EAbort unwinds the handler that waited for
// it instead, and the dispatch of handlers swallows it.
int ExecModal(QDialog &dialog);

// Runs a window of the program's own modally, as ExecModal runs a dialog:
// show shows it, and the call returns once it is hidden or closed.
void RunModalWindow(QWidget &window, const std::function<void()> &show);

// Shows text in a modal message box with the caption and returns the
// button that answered it: MB_OK gives IDOK; MB_YESNO gives IDYES or IDNO;
// MB_ICONSTOP adds the style's error picture. An Ok box is answered by its
// button, Enter, Esc or a close request. A Yes/No box opens on Yes and is
// answered only by one of its two buttons; with MB_DEFBUTTON2 it opens on
// No, as a question whose Yes destroys something does, and Esc and a close
// request answer No as well. Raises EAbort as ExecModal does.
int RunMessageBox(const String &text, const String &caption, int flags);
