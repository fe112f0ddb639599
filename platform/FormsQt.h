// How a window scaled down to fit its screen keeps its controls whole: the
// Qt-facing part of Forms, for the layer's own sources only.
#pragma once

class QWidget;

// Gives every widget inside window the application's style with its own
// lengths multiplied by factor: the indicator of a radio button, the frames
// and margins of boxes and buttons, the arrow of a drop-down list. A layout
// scaled down to fit a small screen shrinks its fonts and places with the
// factor, while the style would still draw those parts at their full size
// and cut the captions beside them. With a factor of 1 or more, the widgets
// take the application's style itself again.
void FollowScale(QWidget &window, double factor);
