// Start-up harness: the program's own window from its definition, shown,
// with no greeting; the process exits when the window first paints.
#include "BMI.h"
#include "FirstPaintMark.h"
#include "Identity.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace {

class ExitOnFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's own paint event opens the paint of the whole window,
        // its controls after it; what is queued now runs once all of it
        // has been painted and handed to the screen.
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    MarkFirstPaint();
                    Application->Terminate();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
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
