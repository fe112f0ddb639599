#include "ApplicationQt.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QList>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The program's name, which each sentence begins with; set before Qt can say anything.
std::string programName;

std::string noDisplay()
{
    return programName
           + " needs a graphical desktop: check that DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) names a running one.\n";
}

std::string displayLost()
{
    return programName
           + " has ended because its display went away: the X server or Wayland compositor it was shown on stopped.\n";
}

// What Qt said while it looked for a display, to be passed on once it has
// found one. Qt's Wayland plugin speaks from a thread of its own too.
struct THeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldLock;
QList<THeldMessage> heldMessages;
// The first platform named that Qt has no plugin for, if any.
QString unknownPlatform;

std::atomic<bool> connected{false};
QtMessageHandler passOn = nullptr;
std::atomic_flag ending = ATOMIC_FLAG_INIT;

// Ends the process at once with status 1 after one sentence. It runs inside
// Qt's platform code, maybe on one of Qt's threads, with nothing left to
// save: the windows went with the display. Exit handlers would destroy
// objects under the feet of Qt's other threads and against a platform that
// is being torn down, so none runs. Two threads that notice at once say one
// sentence; the second waits for the first to end the process.
[[noreturn]] void endWith(const std::string &sentence)
{
    if (ending.test_and_set()) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    // One write, so that nothing can come between its parts.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, sentence.data(), sentence.size());
    std::_Exit(EXIT_FAILURE);
}

// Qt's own words when its connection to the display breaks; its X11 plugin
// then calls exit(1) and its Wayland plugin _exit(1).
bool tellsOfLostDisplay(const QString &message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"))
           || message.startsWith(QLatin1String("The Wayland connection "));
}

// True when the message was held back or ended the program; false once Qt
// has found its display, also when it found it while this thread waited.
bool heldWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category(context.category ? context.category : "");
    std::lock_guard<std::mutex> lock(heldLock);
    if (connected)
        return false;
    if (type != QtFatalMsg) {
        // Qt says so for each name in QT_QPA_PLATFORM that it has no plugin for.
        if (category == "qt.qpa.plugin" && message.startsWith(QLatin1String("Could not find the Qt platform plugin"))
            && unknownPlatform.isEmpty())
            unknownPlatform = message.section(QLatin1Char('"'), 1, 1);
        heldMessages.append({type, category, message});
        return true;
    }
    // A name that Qt does not know is a mistake in the setting, whether or
    // not a display is running.
    if (!unknownPlatform.isEmpty())
        endWith(programName + " cannot start: Qt has no platform plugin named \"" + unknownPlatform.toStdString()
                + "\"; set QT_QPA_PLATFORM to xcb or wayland, or leave it unset.\n");
    endWith(noDisplay());
}

// True when the X server no longer answers: a request that needs its reply
// fails, at once, on a connection whose server has gone, however late Qt's
// reader thread would notice it. False on any other platform.
bool xServerGone()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return xcb_connection_has_error(connection) != 0;
}

// A request that the X11 plugin sees fail may be the first sign that the
// server is gone, which Qt's reader thread tells only a moment later, and
// later still on a loaded machine; so before such a warning is passed on,
// the server is asked for a reply, and if it gives none the program ends
// with its one sentence instead. The question is asked from the event loop,
// not from whichever thread of Qt's is reporting.
void passOnUnlessTheDisplayGoes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category(context.category ? context.category : "");
    if (type != QtWarningMsg || !category.startsWith("qt.qpa.xcb") || !QCoreApplication::instance()) {
        passOn(type, context, message);
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [type, category, message] {
        if (xServerGone())
            endWith(displayLost());
        passOn(type, QMessageLogContext(nullptr, 0, nullptr, category.constData()), message);
    });
}

void watch(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!connected && heldWhileConnecting(type, context, message))
        return;
    if (type != QtFatalMsg && tellsOfLostDisplay(message))
        endWith(displayLost());
    passOnUnlessTheDisplayGoes(type, context, message);
}

} // namespace

void WatchDisplayConnection(const std::string &program)
{
    programName = program;
    passOn = qInstallMessageHandler(watch);
}

void WatchDisplayLoss()
{
    // Qt aborts at the first window it is asked to create without a screen
    // (the framebuffer platform without a framebuffer); that is no display.
    if (QGuiApplication::screens().isEmpty())
        endWith(noDisplay());
    QList<THeldMessage> held;
    {
        std::lock_guard<std::mutex> lock(heldLock);
        held.swap(heldMessages);
        connected = true;
    }
    for (const THeldMessage &message : held)
        passOn(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.text);
}
