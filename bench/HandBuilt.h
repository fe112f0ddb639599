// The main window built directly in Qt, widget by widget, with the same
// settings that the form definition gives: the yardstick for the layer.
#pragma once

class QWidget;

// Returns the top-level window, not yet shown.
QWidget *BuildWindowByHand();
