#include "Application.h"

#include "ApplicationQt.h"
#include "DialogsQt.h"
#include "GraphicsQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

// The application is never destroyed, so that no static destructor can
// destroy its windows: exit() called while it runs (by Qt itself, or by a
// library) runs static destructors after Qt's own static objects are gone,
// and a window destroyed then crashes the process. Its windows go while Qt is
// whole, before the program's units are finalised; on any other way out,
// the process ends with them.
TApplication *Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    DestroyForms();
    SetFormHost(nullptr);
}

void TApplication::Initialize(const TProgramInfo &program)
{
    Verify(!program.Name.empty() && !program.DesktopId.empty(),
           "Application->Initialize: fill both Name and DesktopId in the TProgramInfo it is given");
    // Installed here, once the toolkit is about to exist, rather than by the
    // object's construction at static initialisation.
    SetFormHost(this);
    SetTypefaces(program.FontSubstitutes, program.FontFallbacks);
    StartToolkit(program, [this] { Terminate(); },
                 [this](std::exception_ptr exception) { HandleException(exception); });
}

TForm *TApplication::AddForm(const std::function<std::unique_ptr<TForm>()> &make)
{
    Verify(QCoreApplication::instance(), "TApplication::CreateForm called first: call Application->Initialize() before it");
    std::unique_ptr<TForm> form;
    try {
        form = make();
    } catch (const std::exception &e) {
        // A form that cannot be built is a fault in the program itself; there
        // is no window to go on with. The report goes through the one path
        // that also survives the application ending while it is shown.
        std::fprintf(stderr, "%s\n", e.what());
        HandleException(std::current_exception());
        DestroyForms();
        std::exit(EXIT_FAILURE);
    }
    TForm *raw = Adopt(std::move(form));
    if (!mainForm_)
        mainForm_ = raw;
    return raw;
}

void TApplication::Run()
{
    if (mainForm_ && !terminated_) {
        mainForm_->Show();
        QApplication::exec();
    }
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

void TApplication::ShowModal(TForm *form)
{
    // When the modal window closes, the form that opened it is active again
    // without being activated anew, as after a dialog.
    struct TRestore
    {
        TForm *&active;
        TForm *before;
        ~TRestore() { active = before; }
    } restore{activeForm_, activeForm_};
    RunModalWindow(*form->Handle(), [form] { form->Show(); });
}

void TApplication::FormClosed(TForm *form)
{
    if (form == mainForm_)
        Terminate();
}

void TApplication::FormDestroyed(TForm *form)
{
    if (activeForm_ == form)
        activeForm_ = nullptr;
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

String TApplication::Title() const
{
    return TitleFromFileName(QCoreApplication::applicationFilePath().toStdString());
}

int TApplication::MessageBox(const String &text, const String &caption, int flags)
{
    return RunMessageBox(text, caption, flags);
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
    const String quote = "'" + quoted + "'";
    const std::size_t at = message.find(quote);
    if (at == String::npos)
        return message;
    return message.substr(0, at + 1) + Isolated(quoted) + message.substr(at + quote.size() - 1);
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
    // A sentence that already ends in a full-width stop, exclamation or
    // question mark is whole: a "." after it would read as a stray second
    // stop, 「。.」. These end in bytes that sort after ".", so they are
    // looked for first.
    for (const char *stop : {"\u3002", "\uFF01", "\uFF1F", "\uFF0E"}) {
        const std::size_t length = std::char_traits<char>::length(stop);
        if (message.size() >= length && message.compare(message.size() - length, length, stop) == 0)
            return message;
    }
    // Bytes of any other multi-byte UTF-8 character all sort after ".", as
    // does the character they encode.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}
