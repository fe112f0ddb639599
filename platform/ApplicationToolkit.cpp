#include "ApplicationQt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QIcon>
#include <QIconEngine>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTextLayout>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// An icon whose sizes are files named by their size, each decoded the first
// time the window system or a widget asks for it; Qt's own icons decode
// every file as it is added, before any window exists.
class TIconFiles : public QIconEngine
{
public:
    void Add(int size, const QString &file) { files_.insert(size, file); }

    QIconEngine *clone() const override { return new TIconFiles(*this); }
    QString key() const override { return QStringLiteral("TIconFiles"); }
    bool isNull() override { return files_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : files_.keys())
            sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = fileFor(size);
        return side == 0 ? QSize() : QSize(side, side).boundedTo(size);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = fileFor(size);
        if (side == 0)
            return {};
        auto found = decoded_.find(side);
        if (found == decoded_.end())
            found = decoded_.insert(side, QPixmap(files_.value(side)));
        const QSize wanted = actualSize(size, mode, state);
        return found->size() == wanted ? *found : found->scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state);
        painter->drawPixmap(rect, picture);
    }

private:
    // The smallest file at least as large as the size asked for, else the
    // largest: scaled down, a picture stays sharp.
    int fileFor(const QSize &size) const
    {
        if (files_.isEmpty())
            return 0;
        const int wanted = std::max(size.width(), size.height());
        const auto found = files_.lowerBound(wanted);
        return found == files_.end() ? files_.lastKey() : found.key();
    }

    QMap<int, QString> files_;
    QMap<int, QPixmap> decoded_;
};

// Exceptions must never unwind through the toolkit. Handlers are already
// guarded where they are dispatched; this catches whatever else escapes from
// code that an event runs.
class TQtApplication : public QApplication
{
public:
    TQtApplication(int &argc, char **argv, std::function<void()> terminate,
                   std::function<void(std::exception_ptr)> report)
        : QApplication(argc, argv), terminate_(std::move(terminate)), report_(std::move(report))
    {
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            report_(std::current_exception());
            return false;
        }
    }

protected:
    // A request to quit from outside, such as the session manager's when
    // the desktop session ends, ends the application. Qt's own handling
    // would first ask every window to close, and a message box that only its
    // buttons may answer would refuse and keep the program alive.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Quit) {
            terminate_();
            return true;
        }
        return QApplication::event(event);
    }

private:
    std::function<void()> terminate_;
    std::function<void(std::exception_ptr)> report_;
};

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the
// application as its exit command does, with windows destroyed and units
// finalised. A signal handler may do almost nothing, so it only writes a
// byte to a pipe that the event loop watches. Each handler is reset after its
// first signal, so the same signal again ends the process at once whatever it
// is doing. A signal ignored when the program started (nohup) stays ignored.
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
    errno = savedErrno;
}

void watchTerminationSignals(QObject *parent, std::function<void()> terminate)
{
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [terminate = std::move(terminate)] {
        char bytes[16];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        terminate();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

// Without a font for the program's script every caption shows as boxes; the
// program still runs, and says once what would mend it.
void warnIfScriptMissing(const TProgramInfo &program)
{
    QFont font;
    QStringList families;
    for (const String &family : program.FontFallbacks)
        families.append(QString::fromStdString(family));
    font.setFamilies(families);
    QTextLayout layout(QString::fromStdString(program.ScriptSample), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) {
                const String line = program.Name + ": " + program.NoFontAdvice + "\n";
                std::fputs(line.c_str(), stderr);
                return;
            }
}

// The check lays out a text in the fallback typefaces, which reads a font
// file of several megabytes; nothing on screen waits for it, so it runs once
// the first window has been painted whole. It watches every event until
// then, and is gone after.
class TAfterFirstPaint : public QObject
{
public:
    TAfterFirstPaint(QApplication *app, TProgramInfo program) : QObject(app), program_(std::move(program))
    {
        app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window's own paint event opens the paint of the whole window,
        // its controls after it; what is queued now runs after all of it. A
        // widget drawn off screen to learn its colours is no window shown.
        const auto *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
        if (event->type() == QEvent::Paint && widget && widget->isWindow() && widget->isVisible()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    warnIfScriptMissing(program_);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    TProgramInfo program_;
};

} // namespace

void StartToolkit(const TProgramInfo &program, std::function<void()> terminate,
                  std::function<void(std::exception_ptr)> report)
{
    if (QCoreApplication::instance())
        return;
    // The program reads no command line of its own; the toolkit is given just
    // the program's path, so that its title can be derived from the file name.
    static std::string path;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    path = error ? program.Name : exe.string();
    static int argc = 1;
    static char *argv[] = {path.data(), nullptr};
    // Qt aborts, core dump and all, when it finds no display to show windows
    // on, and crashes on its way out when the display goes away later; a
    // person needs to hear what is missing instead.
    WatchDisplayConnection(program.Name);
    auto *app = new TQtApplication(argc, argv, terminate, std::move(report));
    WatchDisplayLoss();
    if (!program.ScriptSample.empty())
        new TAfterFirstPaint(app, program);
    app->setQuitOnLastWindowClosed(false);
    // Docks and task lists tie the running windows to the desktop entry by
    // this name: the application id on Wayland, and the entry's
    // StartupWMClass (the program file's name) on X11.
    QGuiApplication::setDesktopFileName(QString::fromStdString(program.DesktopId));
    // The program's icon comes in several sizes, so each place takes the
    // sharpest. Each file's name ends in its size, so none is decoded before
    // it is needed. The window system is handed every size of a window's
    // icon when the window is shown, so the window gets only the sizes that
    // title bars and task lists draw; the large ones are for the desktop's
    // icon theme.
    auto *files = new TIconFiles;
    for (const QFileInfo &file : QDir(QStringLiteral(":/MAINICON")).entryInfoList(QDir::Files)) {
        const int size = file.baseName().section(QLatin1Char('-'), -1).toInt();
        if (size > 0 && size <= 64)
            files->Add(size, file.filePath());
    }
    if (files->isNull())
        delete files;
    else
        app->setWindowIcon(QIcon(files));
    watchTerminationSignals(app, std::move(terminate));
    // Qt's own texts, the standard buttons' captions among them, in the
    // user's language, as the system's message boxes speak it.
    auto *translator = new QTranslator(app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
