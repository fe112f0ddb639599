// What assistive technology is told a window or a plain widget of the layer
// is, where Qt's own answer is a bare "filler": the Qt-facing part of
// Accessibility, for the layer's own sources only.
#pragma once

#include <QAccessible>

class QWidget;

// Makes Qt describe the layer's windows and role-marked widgets this way;
// any call after the first does nothing. Call before the widgets are first
// asked about, which creating them is early enough for.
void InstallAccessibleRoles();

// A plain widget that is a picture, or anything else Qt cannot tell from
// its class, is reported with role. A line edit given QAccessible::EditableText
// offers editing to assistive technology only while it is enabled and not
// read-only; a combo box given QAccessible::ComboBox is named by its label,
// with its chosen item as its value.
void SetAccessibleRole(QWidget &widget, QAccessible::Role role);
