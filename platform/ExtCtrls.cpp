#include "ExtCtrls.h"

#include <QPainter>
#include <QWidget>

class TPaintBoxWidget : public QWidget
{
public:
    TPaintBoxWidget(TPaintBox &owner, QWidget *parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        owner_.Paint(painter);
    }

private:
    TPaintBox &owner_;
};

TPaintBox::TPaintBox(TComponent *Owner, TControl *Parent)
    : TControl(Owner, new TPaintBoxWidget(*this, ParentWidget(Parent)), Parent)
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
    static const TPropertyTable table = [] {
        TPropertyTable t = TControl::Properties();
        AddProperty<TPaintBox>(t, "OnPaint", [](TPaintBox &c, const TFormValue &v, TLoadContext &context) {
            c.OnPaint = context.Handler(ReadIdentifier(v));
        });
        return t;
    }();
    return table;
}
