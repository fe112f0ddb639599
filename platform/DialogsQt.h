// Shared pieces of the layer's dialogs; for the layer's own sources only.
#pragma once

#include <QDialog>

// Gives a dialog a title bar with a close button only, as dialogs have, and
// makes it modal for the whole application.
void PrepareDialogWindow(QDialog &dialog, const QString &caption);

// Places a dialog at the centre of the screen's available area.
void CentreOnScreen(QDialog &dialog);
