#include "ExtCtrls.h"

#include <QPainter>
#include <QWidget>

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
    Dispatch(OnPaint, this);
    canvas_.End();
}

const TPropertyTable &TPaintBox::Properties()
{
    static const TPropertyTable table = ExtendProperties<TPaintBox>(TControl::Properties(), {
        {"OnPaint", Event(&TPaintBox::OnPaint)},
    });
    return table;
}
