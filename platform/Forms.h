// Windows built from form definitions, and what a window tells the
// application that shows it.
#pragma once

#include "FormLoader.h"

#include <initializer_list>

class TForm;

// The application that shows forms. A form tells it when it is activated,
// closed or destroyed, and dialogs ask it which window they belong to. The
// application installs itself, so that forms know nothing above them.
class TFormHost : public TDispatchHandler
{
public:
    virtual TForm *MainForm() const = 0;
    virtual TForm *ActiveForm() const = 0;
    // The caption of the program's own boxes.
    virtual String Title() const = 0;

    // Shows form as a modal window and returns when it is closed.
    virtual void ShowModal(TForm *form) = 0;

    virtual void FormActivated(TForm *form) = 0;
    // Closing the main form ends the application.
    virtual void FormClosed(TForm *form) = 0;
    virtual void FormDestroyed(TForm *form) = 0;
};

// The installed host, or nullptr before the application is initialised.
// Installing it also makes it the handler of what Dispatch cannot deal with.
TFormHost *FormHost();
void SetFormHost(TFormHost *host);

class TForm : public TControl
{
public:
    explicit TForm(TComponent *owner);
    ~TForm() override;

    using TControl::Caption;
    using TControl::SetCaption;

    void Show();
    // Shows the window modally: every other window takes no input until it
    // is closed, and then the call returns. Raises EAbort when the
    // application ends meanwhile, as a dialog does.
    void ShowModal();
    // Closes the window; closing the main form ends the application.
    void Close();

    TNotifyEvent OnActivate;

    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TForm"; }

    // The factor by which the layout is scaled from its design: to the
    // font's measured height when it was loaded, and by every ChangeScale
    // since, such as the shrinking that makes it fit the screen.
    double ScaleFactor() const { return scale_; }

    void SetBounds(int left, int top, int width, int height) override;
    void ChangeScale(double factor) override;
    // Gives the window its font for the screen's resolution before any
    // control is built inside it, so that each control starts in it.
    void OwnPropertiesLoaded() override;
    // Scales the layout to the measured font, then sets the tab order and
    // the first focus, and fits the window on the screen.
    void Loaded() override;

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
        return TPublished{name, {}, {}, [self, method](TObject *sender) { (self->*method)(sender); }};
    }

    void CaptionChanged() override;

private:
    class TWindow;

    void FitOnScreen();

    bool screenCentre_ = false; // opens in the middle of the screen's free area
    int designedPixelsPerInch_ = 96;
    int designedTextHeight_ = 13;
    double scale_ = 1.0;
    bool frameFitted_ = false;
};
