// Start-up harness: the program's own window from its definition, shown,
// with no greeting; the process exits when the window first paints.
#include "BMI.h"
#include "FirstPaintMark.h"
#include "Identity.h"

#include <QEvent>
#include <QMetaObject>
#include <QApplication>
#include <QObject>
#include <QWidget>

namespace {

// Watches the whole application, installed after anything the program
// installs: the last filter installed sees an event first, so the count is
// taken before whatever else the program queues for after its first paint.
class ExitOnFirstPaint : public QObject
{
public:
    explicit ExitOnFirstPaint(QObject *window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's own paint event opens the paint of the whole window,
        // its controls after it; what is queued now runs once all of it
        // has been painted and handed to the screen.
        if (event->type() == QEvent::Paint && watched == window_ && !painted_) {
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
    QObject *window_;
    bool painted_ = false;
};

} // namespace

int main()
{
    Application->Initialize(BmiProgram());
    Application->CreateForm(Form1);
    Form1->OnActivate = nullptr;
    ExitOnFirstPaint exitOnPaint(Form1->Handle()->window());
    Application->Run();
    return 0;
}
