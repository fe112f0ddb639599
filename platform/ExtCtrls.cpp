#include "ExtCtrls.h"

#include "AccessibilityQt.h"

#include <QPainter>
#include <QWidget>

#include <exception>
#include <functional>

namespace {

// A widget whose whole picture comes from a paint function.
class TPaintBoxWidget : public QWidget
{
public:
    TPaintBoxWidget(std::function<void(QPainter &)> paint, QWidget *parent)
        : QWidget(parent), paint_(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter &)> paint_;
};

} // namespace

TPaintBox::TPaintBox(TComponent *owner, TControl *parent)
    : TControl(owner, new TPaintBoxWidget([this](QPainter &painter) { Paint(painter); }, ParentWidget(parent)), parent)
{
    // A paint box shows a picture; its hint says in words what it shows.
    SetAccessibleRole(*Handle(), QAccessible::Graphic);
}

void TPaintBox::Invalidate()
{
    Handle()->update();
}

void TPaintBox::Paint(QPainter &painter)
{
    canvas_.Font = Font();
    canvas_.Pen = TPen{clWindowText, 1};
    canvas_.Brush = TBrush{Color(), TBrushStyle::Clear};
    canvas_.Begin(painter, *Handle());
    // A report opened in the middle of a paint would paint this control
    // again from its own event loop, and fail again, so a failure is
    // reported once the paint is over; a picture that keeps failing is
    // reported once, until a paint succeeds.
    std::exception_ptr failure;
    Dispatch([this, &failure](TObject *sender) {
        try {
            if (OnPaint)
                OnPaint(sender);
        } catch (...) {
            failure = std::current_exception();
        }
    }, this);
    canvas_.End();
    if (!failure) {
        paintFailed_ = false;
        return;
    }
    if (paintFailed_)
        return;
    paintFailed_ = true;
    QMetaObject::invokeMethod(
        Handle(), [this, failure] { Dispatch([failure](TObject *) { std::rethrow_exception(failure); }, this); },
        Qt::QueuedConnection);
}

const TPropertyTable &TPaintBox::Properties()
{
    static const TPropertyTable table = ExtendProperties<TPaintBox>(TControl::Properties(), {
        {"OnPaint", Event(&TPaintBox::OnPaint)},
    });
    return table;
}
