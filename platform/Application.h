// The application object: it creates the windows, runs the event loop,
// shows message boxes and reports the exceptions that leave handlers.
#pragma once

#include "Dialogs.h"
#include "Forms.h"
#include "ProgramInfo.h"

#include <exception>
#include <memory>

class TApplication : public TComponent, public TFormHost
{
public:
    TApplication();
    ~TApplication() override;

    // Starts the toolkit for the program described, before any form is
    // created. The name and the desktop id are required.
    void Initialize(const TProgramInfo &program);

    template <class F>
    void CreateForm(F *&reference)
    {
        reference = static_cast<F *>(AddForm([this] { return std::unique_ptr<TForm>(new F(this)); }));
    }

    void Run();
    void Terminate();
    bool Terminated() const override { return terminated_; }

    TForm *MainForm() const override { return mainForm_; }
    TForm *ActiveForm() const override { return activeForm_; }
    String Title() const override;

    // Shows a message box owned by the application and returns the button
    // that answered it: MB_OK gives IDOK; MB_YESNO gives IDYES or IDNO, and
    // with MB_DEFBUTTON2 opens on No, which Esc and a close request answer.
    int MessageBox(const String &text, const String &caption, int flags);

    // Reports the given exception to the user, or on standard error once the
    // application is ending, and returns; an EAbort is not reported.
    void HandleException(std::exception_ptr exception) noexcept override;
    void ShowException(const std::exception &exception);

    // Destroys every window that the application owns.
    void DestroyForms();

private:
    TForm *AddForm(const std::function<std::unique_ptr<TForm>()> &make);
    void ShowModal(TForm *form) override;
    void FormActivated(TForm *form) override;
    void FormClosed(TForm *form) override;
    void FormDestroyed(TForm *form) override;

    TForm *mainForm_ = nullptr;
    TForm *activeForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication *Application;

// The title that a program file's name gives: the name without its directory,
// cut at its first ".", with every character after the first in lower case.
String TitleFromFileName(const String &path);

// The text of an exception report: the message, with a "." appended when its
// last character sorts after "." and is not a full-width stop, exclamation or
// question mark (。！？．), which already end a sentence.
String ExceptionReportText(const String &message);

// The message with the text that it quotes, between apostrophes, set apart
// as a bidirectional isolate: a right-to-left mark typed into that text can
// then not turn the message's own words around on screen.
String IsolateQuote(const String &message, const String &quoted);
