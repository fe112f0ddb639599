// Shared pieces of the layer's dialogs; for the layer's own sources only.
#pragma once

#include <QDialog>

// Places a dialog at the centre of the screen's available area.
void CentreOnScreen(QDialog &dialog);
