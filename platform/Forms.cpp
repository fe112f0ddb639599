#include "Forms.h"

#include "DialogsQt.h"
#include "FormLoader.h"
#include "GraphicsQt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextLayout>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Exceptions must never unwind through the toolkit. Handlers are already
// guarded where they are dispatched; this catches whatever else escapes from
// code that an event runs.
class TQtApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            Application->HandleException(std::current_exception());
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
            Application->Terminate();
            return true;
        }
        return QApplication::event(event);
    }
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

void watchTerminationSignals(QObject *parent)
{
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char bytes[16];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        Application->Terminate();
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

TApplication applicationObject;

// What Qt says while it looks for a display is held back: without one, a
// single sentence says what is missing; with one, it is passed on.
QStringList heldMessages;

void reportMissingDisplay(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        heldMessages << message;
        return;
    }
    std::fputs("BMI needs a graphical desktop: check that DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) names a "
               "running one.\n",
               stderr);
    std::_Exit(EXIT_FAILURE);
}

// Without a font for Traditional Chinese every caption shows as boxes; the
// program still runs, and says once what would mend it.
void warnIfNoChineseFont()
{
    QTextLayout layout(QStringLiteral("身體質量指數"), QFont(QStringLiteral("AR PL UMing TW")));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) {
                std::fputs("BMI: no font for Traditional Chinese is installed, so its texts show as boxes; install "
                           "the package fonts-arphic-uming (or fonts-noto-cjk).\n",
                           stderr);
                return;
            }
}

} // namespace

TApplication *Application = &applicationObject;

// The top-level widget of a form. It tells the application when the form is
// activated or closed, and fits the designed outer size once the window
// manager has told how wide the frame is.
class TFormWindow : public QWidget
{
public:
    explicit TFormWindow(TForm *form) : form_(form) {}

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            Application->FormActivated(form_);
            break;
        case QEvent::ApplicationPaletteChange:
            // The desktop's theme changed: system colours resolve anew, and
            // design colours are checked against the new backgrounds.
            QWidget::event(event);
            form_->ApplyColors();
            return true;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (!form_->frameFitted_ && isVisible() && frameGeometry() != geometry()) {
                form_->frameFitted_ = true;
                form_->FitOnScreen();
            }
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // A window that a modal dialog blocks is disabled, and refuses the
        // window manager's close request as it refuses every other input.
        if (!isEnabled()) {
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
        Application->FormClosed(form_);
    }

private:
    TForm *form_;
};

TForm::TForm(TComponent *Owner) : TControl(Owner, new TFormWindow(this))
{
    Handle()->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm()
{
    if (Application->activeForm_ == this)
        Application->activeForm_ = nullptr;
    if (Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
}

void TForm::SetCaption(const String &caption)
{
    caption_ = caption;
    Handle()->setWindowTitle(QString::fromStdString(caption));
}

void TForm::Show()
{
    FitOnScreen();
    Handle()->show();
    // Showing a form makes it the application's active form even where the
    // window system is slow to activate it, or never does.
    Application->FormActivated(this);
}

void TForm::Close()
{
    Handle()->close();
}

void TForm::LoadFromResource(const String &resourceName, std::initializer_list<TPublished> published)
{
    // A definition compiled into the program never changes, so it is read
    // once however many windows are built from it.
    static std::map<String, TFormObject> definitions;
    auto found = definitions.find(resourceName);
    if (found == definitions.end()) {
        // An uncompressed resource is read in place, without opening a file.
        const QResource resource(":/" + QString::fromStdString(resourceName));
        if (!resource.isValid())
            throw EReadError(0, "form definition " + resourceName + " is not among the program's resources");
        const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
                                     ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                               qsizetype(resource.size()))
                                     : resource.uncompressedData();
        found = definitions.emplace(resourceName, TFormLoader::Read(resourceName, bytes.toStdString())).first;
    }
    // A form's definition is stored under its class's name in capitals.
    TFormLoader::Load(*this, resourceName, resourceName, found->second, published);
}

namespace {

void collectFocusChain(const TControl &container, std::vector<QWidget *> &chain)
{
    std::vector<TControl *> children = container.Controls();
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl *a, const TControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (const TControl *child : children) {
        if (child->CanFocus())
            chain.push_back(child->Handle());
        collectFocusChain(*child, chain);
    }
}

void adjustAll(TControl &control)
{
    control.AdjustSize();
    for (TControl *child : control.Controls())
        adjustAll(*child);
}

} // namespace

void TForm::Loaded()
{
    // The layout was designed for designedPixelsPerInch_ and a window font
    // whose "0" is designedTextHeight_ pixels high. The font first follows the
    // screen's resolution; if the text then measures another height, the
    // whole layout scales with it so that every caption still fits.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ppi = screen ? screen->logicalDotsPerInch() : 96.0;
    if (std::lround(ppi) != designedPixelsPerInch_) {
        TFont font = Font();
        font.Height = std::max(1, int(std::lround(font.Height * ppi / designedPixelsPerInch_)));
        SetFont(font);
    }
    const int measured = QFontMetrics(ToQFont(Font())).height();
    if (measured != designedTextHeight_) {
        scale_ = double(measured) / designedTextHeight_;
        for (TControl *child : Controls())
            child->ChangeScale(scale_);
    }

    std::vector<TControl *> pending{this};
    while (!pending.empty()) {
        TControl *control = pending.back();
        pending.pop_back();
        // Parents come first, so a child that shows its parent's font gets
        // the final one.
        if (control->parentFont_ && control->parent_)
            control->font_ = control->parent_->font_;
        control->loaded_ = true;
        control->ApplyFont();
        pending.insert(pending.end(), control->Controls().begin(), control->Controls().end());
    }
    adjustAll(*this);

    std::vector<QWidget *> chain;
    collectFocusChain(*this, chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // With no active control named, the first control in tab order has the
    // focus when the window first becomes active.
    if (!chain.empty()) {
        chain.front()->setFocus(Qt::OtherFocusReason);
        // Its text is selected, as when the user tabs into it, so that what
        // is typed first replaces the start text instead of following it.
        if (auto *edit = qobject_cast<QLineEdit *>(chain.front()))
            edit->selectAll();
    }

    FitOnScreen();
}

void TForm::FitOnScreen()
{
    QWidget *window = Handle();
    // Width and Height are the outer size, frame included; the client area
    // is what the frame leaves, scaled with the layout. Before the window
    // manager has framed the window its frame counts as nothing, and the
    // fit is made again once the frame is known.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();
    auto clientSize = [&] {
        return QSize(int(std::lround((Width() - frameWidth) * scale_)),
                     int(std::lround((Height() - frameHeight) * scale_)));
    };

    QPoint position(Left(), Top());
    if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        // The whole window stays visible beside the desktop's panels. Where
        // the layout is too large for the free area, it is scaled down
        // uniformly, fonts and controls together, just enough to fit.
        const QRect area = screen->availableGeometry();
        const double wantedWidth = (Width() - frameWidth) * scale_;
        const double wantedHeight = (Height() - frameHeight) * scale_;
        // Under a fractional scale the frame, measured in device pixels,
        // is rounded to whole logical ones, so one pixel is kept spare.
        const int spare = std::floor(window->devicePixelRatioF()) == window->devicePixelRatioF() ? 0 : 1;
        double fit = 1.0;
        if (std::lround(wantedWidth) + frameWidth > area.width() && wantedWidth > 0)
            fit = std::min(fit, (area.width() - frameWidth - spare) / wantedWidth);
        if (std::lround(wantedHeight) + frameHeight > area.height() && wantedHeight > 0)
            fit = std::min(fit, (area.height() - frameHeight - spare) / wantedHeight);
        if (fit < 1.0 && fit > 0.0) {
            TFont font = Font();
            font.Height = std::max(1, int(std::lround(font.Height * fit)));
            SetFont(font);
            ChangeScale(fit);
            adjustAll(*this);
        }
        // A window placed partly off the free area is moved inside it.
        const QSize outer = clientSize() + QSize(frameWidth, frameHeight);
        position.setX(std::max(area.left(), std::min(position.x(), area.right() + 1 - outer.width())));
        position.setY(std::max(area.top(), std::min(position.y(), area.bottom() + 1 - outer.height())));
    }
    window->resize(clientSize());
    window->move(position);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    StoreBounds(left, top, width, height);
    if (loaded_)
        FitOnScreen();
}

void TForm::ChangeScale(double factor)
{
    scale_ *= factor;
    for (TControl *child : Controls())
        child->ChangeScale(factor);
}

const TPropertyTable &TForm::Properties()
{
    static const TPropertyTable table = [] {
        TPropertyTable t = TControl::Properties();
        t.erase("TabOrder");
        t.erase("Visible");
        using Set = std::function<void(TForm &, const TFormValue &, TLoadContext &)>;
        auto add = [&t](const String &name, Set setter) { AddProperty<TForm>(t, name, std::move(setter)); };
        add("Caption", [](TForm &f, const TFormValue &v, TLoadContext &) { f.SetCaption(ReadText(v)); });
        add("OnActivate", [](TForm &f, const TFormValue &v, TLoadContext &context) {
            f.OnActivate = context.Handler(ReadIdentifier(v));
        });
        add("PixelsPerInch", [](TForm &f, const TFormValue &v, TLoadContext &) {
            f.designedPixelsPerInch_ = ReadIntegerIn(v, 24, 960);
        });
        add("TextHeight", [](TForm &f, const TFormValue &v, TLoadContext &) {
            f.designedTextHeight_ = ReadIntegerIn(v, 4, 400);
        });
        return t;
    }();
    return table;
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    DestroyForms();
}

void TApplication::Initialize()
{
    if (QCoreApplication::instance())
        return;
    // The program reads no command line of its own; the toolkit is given just
    // the program's path, so that its title can be derived from the file name.
    static std::string path = [] {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string("BMI") : exe.string();
    }();
    static int argc = 1;
    static char *argv[] = {path.data(), nullptr};
    // Qt aborts, core dump and all, when it finds no display to show windows
    // on; a person needs to hear what is missing instead.
    const QtMessageHandler previous = qInstallMessageHandler(reportMissingDisplay);
    auto *app = new TQtApplication(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString &message : std::exchange(heldMessages, {}))
        qWarning("%s", qPrintable(message));
    warnIfNoChineseFont();
    app->setQuitOnLastWindowClosed(false);
    // Docks and task lists tie the running windows to the desktop entry by
    // this name: the application id on Wayland, and the entry's
    // StartupWMClass (the program file's name) on X11.
    QGuiApplication::setDesktopFileName(QStringLiteral(BMI_APP_ID));
    // The program's icon comes in several sizes, so each place takes the
    // sharpest. Each file's name ends in its size, so none is decoded before
    // it is needed. The window system is handed every size of a window's
    // icon when the window is shown, so the window gets only the sizes that
    // title bars and task lists draw; the large ones are for the desktop's
    // icon theme.
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/MAINICON")).entryInfoList(QDir::Files)) {
        const int size = file.baseName().section(QLatin1Char('-'), -1).toInt();
        if (size > 0 && size <= 64)
            icon.addFile(file.filePath(), QSize(size, size));
    }
    if (!icon.isNull())
        app->setWindowIcon(icon);
    watchTerminationSignals(app);
    // Qt's own texts, the standard buttons' captions among them, in the
    // user's language, as the system's message boxes speak it.
    auto *translator = new QTranslator(app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

TForm *TApplication::AddForm(const std::function<std::unique_ptr<TForm>()> &make)
{
    assert(QCoreApplication::instance() && "call Application->Initialize() before CreateForm");
    std::unique_ptr<TForm> form;
    try {
        form = make();
    } catch (const std::exception &e) {
        // A form that cannot be built is a fault in the program itself; there
        // is no window to go on with. The report goes through the one path
        // that also survives the application ending while it is shown.
        std::fprintf(stderr, "%s\n", e.what());
        HandleException(std::current_exception());
        std::exit(EXIT_FAILURE);
    }
    TForm *raw = Adopt(std::move(form));
    if (!mainForm_)
        mainForm_ = raw;
    return raw;
}

void TApplication::Run()
{
    if (!mainForm_ || terminated_)
        return;
    mainForm_->Show();
    QApplication::exec();
    DestroyForms();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // exit() rather than quit(): quit() may be refused by a window that will
    // not close, and the application must end however it was asked to. It
    // also ends every modal dialog's loop, and the dialogs unwind the
    // handlers that wait in them.
    QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    // Hidden first, so that nothing repaints while the windows go away.
    for (QWidget *popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
        popup->close();
    DestroyComponents();
    mainForm_ = nullptr;
    activeForm_ = nullptr;
}

void TApplication::FormActivated(TForm *form)
{
    // Only a change of the application's active form is an activation. The
    // window system also reports the window as activated again after a modal
    // dialog closes and when the user comes back from another program.
    if (activeForm_ == form)
        return;
    activeForm_ = form;
    QMetaObject::invokeMethod(
        form->Handle(), [form] { Dispatch(form->OnActivate, form); }, Qt::QueuedConnection);
}

void TApplication::FormClosed(TForm *form)
{
    if (form == mainForm_)
        Terminate();
}

String TApplication::Title() const
{
    return TitleFromFileName(QCoreApplication::applicationFilePath().toStdString());
}

int TApplication::MessageBox(const String &Text, const String &Caption, int Flags)
{
    const int buttons = Flags & 0xF;
    const int icon = Flags & 0xF0;
    assert((buttons == MB_OK || buttons == MB_YESNO) && "MessageBox supports MB_OK and MB_YESNO");
    assert((icon == 0 || icon == MB_ICONSTOP) && "MessageBox supports no icon or MB_ICONSTOP");
    switch (RunMessageBox(QString::fromStdString(Caption), QString::fromStdString(Text), icon == MB_ICONSTOP,
                          buttons == MB_YESNO ? TMessageButtons::YesNo : TMessageButtons::Ok)) {
    case TMessageAnswer::Yes:
        return IDYES;
    case TMessageAnswer::No:
        return IDNO;
    case TMessageAnswer::Ok:
        break;
    }
    return IDOK;
}

void TApplication::HandleException(std::exception_ptr exception) noexcept
{
    try {
        try {
            std::rethrow_exception(exception);
        } catch (const EAbort &) {
            // The silent unwinding of a handler; nothing to report.
        } catch (const std::exception &e) {
            // Once the application is ending, no box may open.
            if (terminated_)
                std::fprintf(stderr, "%s\n", ExceptionReportText(e.what()).c_str());
            else
                ShowException(e);
        } catch (...) {
            ShowException(Exception("An exception of an unknown kind was raised"));
        }
    } catch (const EAbort &) {
        // The application began to end while the report was on screen.
    } catch (...) {
        // The report itself failed; the program goes on without it.
        std::fputs("An exception could not be reported\n", stderr);
    }
}

void TApplication::ShowException(const std::exception &exception)
{
    const auto *own = dynamic_cast<const Exception *>(&exception);
    String message = own ? own->Message : String(exception.what());
    if (const auto *conversion = dynamic_cast<const EConvertError *>(&exception))
        message = IsolateQuote(message, conversion->Text);
    MessageBox(ExceptionReportText(message), Title(), MB_OK | MB_ICONSTOP);
}

String IsolateQuote(const String &message, const String &quoted)
{
    // First strong isolate and pop directional isolate, in UTF-8.
    static const String isolate = "\u2068";
    static const String popIsolate = "\u2069";
    const String quote = "'" + quoted + "'";
    const std::size_t at = message.find(quote);
    if (at == String::npos)
        return message;
    return message.substr(0, at + 1) + isolate + quoted + popIsolate + message.substr(at + quote.size() - 1);
}

String TitleFromFileName(const String &path)
{
    QString name = QFileInfo(QString::fromStdString(path)).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return {};
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return (name.left(first) + name.mid(first).toLower()).toStdString();
}

String ExceptionReportText(const String &message)
{
    // Bytes of a multi-byte UTF-8 character all sort after ".", as does the
    // character they encode.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}
