// A control that the program draws itself, in its paint handler.
#pragma once

#include "Canvas.h"
#include "Controls.h"

class TPaintBox : public TControl
{
public:
    explicit TPaintBox(TComponent *owner, TControl *parent = nullptr);

    // Valid only inside OnPaint. Each paint starts with the control's font,
    // a pen in the window's text colour and a clear brush.
    TCanvas &Canvas() { return canvas_; }
    // Asks for the picture to be drawn again, as soon as the event loop runs.
    void Invalidate();

    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TPaintBox"; }

    // Raised whenever the control needs drawing: draw the whole picture.
    TNotifyEvent OnPaint;

private:
    void Paint(QPainter &painter);

    TCanvas canvas_;
    bool paintFailed_ = false; // the last paint failed and was reported
};
