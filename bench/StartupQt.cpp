// Start-up twin: the same window built by hand in plain Qt, shown, exiting
// when it first paints.
#include "HandBuilt.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>

namespace {

class ExitOnFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window(BuildWindowByHand());
    ExitOnFirstPaint exitOnPaint;
    window->installEventFilter(&exitOnPaint);
    window->show();
    return app.exec();
}
