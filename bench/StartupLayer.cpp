// Start-up harness: the program's own window from its definition, shown,
// with no greeting; the process exits when the window first paints.
#include "BMI.h"
#include "Identity.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class ExitOnFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Application->Terminate();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main()
{
    Application->Initialize(BmiProgram());
    Application->CreateForm(Form1);
    Form1->OnActivate = nullptr;
    ExitOnFirstPaint exitOnPaint;
    Form1->Handle()->installEventFilter(&exitOnPaint);
    Application->Run();
    return 0;
}
