// Windows built from form definitions, and the application object that
// creates them, runs the event loop and reports unhandled exceptions.
#pragma once

#include "Controls.h"

#include <exception>
#include <initializer_list>
#include <memory>

// One published member of a form class: a field that the definition fills
// with the control of the same name, or a handler that it binds by name.
class TPublished
{
public:
    String name;
    // For a field: stores the component if it has the field's type.
    std::function<bool(TComponent *)> assign;
    String fieldClass;
    // For a handler.
    TNotifyEvent handler;
};

// Publishes a field: Field("Edit1", Edit1).
template <class T>
TPublished Field(const String &name, T *&field)
{
    return TPublished{name,
                      [&field](TComponent *component) {
                          field = dynamic_cast<T *>(component);
                          return field != nullptr;
                      },
                      T::ClassName(),
                      {}};
}

class TForm : public TControl
{
public:
    explicit TForm(TComponent *Owner);
    ~TForm() override;

    const String &Caption() const { return caption_; }
    void SetCaption(const String &caption);

    void Show();
    // Closes the window; closing the main form ends the application.
    void Close();

    TNotifyEvent OnActivate;

    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TForm"; }

    // The factor by which the layout was scaled when it was loaded.
    double ScaleFactor() const { return scale_; }

    void SetBounds(int left, int top, int width, int height) override;
    void ChangeScale(double factor) override;

protected:
    // Builds the window from the definition stored in the program's resources
    // under resourceName, filling the published fields and binding the
    // published handlers. Raises EReadError, naming the line, on anything that
    // the definition or the published list gets wrong.
    void LoadFromResource(const String &resourceName, std::initializer_list<TPublished> published);

    // Publishes a handler of the derived form: Handler("Button1Click", &TForm1::Button1Click).
    template <class F>
    TPublished Handler(const String &name, void (F::*method)(TObject *))
    {
        F *self = static_cast<F *>(this);
        return TPublished{name, {}, {}, [self, method](TObject *Sender) { (self->*method)(Sender); }};
    }

private:
    friend class TFormLoader;
    friend class TFormWindow;
    friend class TApplication;

    void Loaded();
    void FitOnScreen();

    String caption_;
    int designedPixelsPerInch_ = 96;
    int designedTextHeight_ = 13;
    double scale_ = 1.0;
    bool frameFitted_ = false;
};

class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    template <class F>
    void CreateForm(F *&Reference)
    {
        Reference = static_cast<F *>(AddForm([this] { return std::unique_ptr<TForm>(new F(this)); }));
    }

    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm *MainForm() const { return mainForm_; }
    TForm *ActiveForm() const { return activeForm_; }
    String Title() const;

    // Shows a message box owned by the application and returns the button
    // that answered it: MB_OK gives IDOK; MB_YESNO gives IDYES or IDNO.
    int MessageBox(const String &Text, const String &Caption, int Flags);

    // Reports the exception in flight (or the given one) to the user and returns.
    void HandleException(std::exception_ptr exception) noexcept;
    void ShowException(const std::exception &exception);

    // Destroys every window that the application owns.
    void DestroyForms();

private:
    friend class TFormWindow;
    friend class TForm;

    TForm *AddForm(const std::function<std::unique_ptr<TForm>()> &make);
    void FormActivated(TForm *form);
    void FormClosed(TForm *form);

    TForm *mainForm_ = nullptr;
    TForm *activeForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication *Application;

constexpr int MB_OK = 0x0;
constexpr int MB_YESNO = 0x4;
constexpr int MB_ICONSTOP = 0x10;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The title that a program file's name gives: the name without its directory,
// cut at its first ".", with every character after the first in lower case.
String TitleFromFileName(const String &path);

// The text of an exception report: the message, with a "." appended when its
// last character sorts after ".".
String ExceptionReportText(const String &message);

// The message with the text that it quotes, between apostrophes, set apart
// as a bidirectional isolate: a right-to-left mark typed into that text can
// then not turn the message's own words around on screen.
String IsolateQuote(const String &message, const String &quoted);
