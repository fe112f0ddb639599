// The message box that the application's MessageBox and ShowMessage show.
// For the layer's own sources only.
#pragma once

#include <QString>

// The buttons of a message box and the one that answered it.
enum class TMessageButtons { Ok, YesNo };
enum class TMessageAnswer { Ok, Yes, No };

// Shows text in a modal message box with the caption and, if stopIcon, the
// style's error picture. An Ok box is answered by its button, Enter, Esc or
// a close request; a Yes/No box only by one of its two buttons. Raises
// EAbort as ExecModal does.
TMessageAnswer RunMessageBox(const QString &caption, const QString &text, bool stopIcon, TMessageButtons buttons);
