// Start-up twin: the same window built by hand in plain Qt, with the
// program's icon and Qt's translations, shown, exiting when it first paints.
// With --greeting it greets as the program does, with a plain message box
// once the window is first activated, and runs until it is ended:
// scripts/bench times the first paint of both from outside.
#include "FirstPaintMark.h"
#include "HandBuilt.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

#include <cstring>
#include <memory>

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
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QObject *window_;
    bool painted_ = false;
};

// The program greets from its window's activation, after the event that
// reports it has been handled; so does this.
class GreetOnFirstActivation : public QObject
{
public:
    explicit GreetOnFirstActivation(QWidget *window) : window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && !greeted_) {
            greeted_ = true;
            QMetaObject::invokeMethod(
                window_,
                [window = window_] {
                    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Bmi"),
                                    QString::fromUtf8("歡迎使用BIM運算程式"), QMessageBox::Ok, window);
                    box.exec();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *window_;
    bool greeted_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // What the program does at start that a plain Qt program with its icon
    // and its language would do as well: the icon in the sizes the program
    // gives its window, and Qt's own texts in the user's language.
#ifdef TWIN_HAS_ICON
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/MAINICON/MAINICON-%1.png").arg(size), QSize(size, size));
    app.setWindowIcon(icon);
#endif
    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    const bool greeting = argc > 1 && std::strcmp(argv[1], "--greeting") == 0;
    std::unique_ptr<QWidget> window(BuildWindowByHand());
    std::unique_ptr<ExitOnFirstPaint> exitOnPaint;
    GreetOnFirstActivation greet(window.get());
    if (greeting)
        window->installEventFilter(&greet);
    else
        exitOnPaint = std::make_unique<ExitOnFirstPaint>(window.get());
    window->show();
    return app.exec();
}
