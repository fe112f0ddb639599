#include "Forms.h"

#include "FormsQt.h"
#include "GraphicsQt.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QResource>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

TFormHost *formHost = nullptr;

} // namespace

TFormHost *FormHost()
{
    return formHost;
}

void SetFormHost(TFormHost *host)
{
    formHost = host;
    SetDispatchHandler(host);
}

// The top-level widget of a form. It tells the application when the form is
// activated or closed, and fits the designed outer size once the window
// manager has told how wide the frame is.
class TForm::TWindow : public QWidget
{
public:
    explicit TWindow(TForm *form) : form_(form) {}

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (TFormHost *host = FormHost())
                host->FormActivated(form_);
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
        if (TFormHost *host = FormHost())
            host->FormClosed(form_);
    }

private:
    TForm *form_;
};

TForm::TForm(TComponent *owner) : TControl(owner, new TWindow(this))
{
    Handle()->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm()
{
    if (TFormHost *host = FormHost())
        host->FormDestroyed(this);
}

void TForm::CaptionChanged()
{
    Handle()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::Show()
{
    FitOnScreen();
    Handle()->show();
    // Showing a form makes it the application's active form even where the
    // window system is slow to activate it, or never does.
    if (TFormHost *host = FormHost())
        host->FormActivated(this);
}

void TForm::ShowModal()
{
    TFormHost *host = FormHost();
    Verify(host, "TForm::ShowModal needs an application: call Application->Initialize() first");
    host->ShowModal(this);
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
    TFormLoader::Build(*this, Properties(), resourceName, resourceName, found->second, published);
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

void TForm::OwnPropertiesLoaded()
{
    // The layout was designed for designedPixelsPerInch_ and a window font
    // whose "0" is designedTextHeight_ pixels high. The font first follows the
    // screen's resolution; if the text then measures another height, the
    // whole layout scales with it when loading ends, so that every caption
    // still fits.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ppi = screen ? screen->logicalDotsPerInch() : 96.0;
    if (std::lround(ppi) != designedPixelsPerInch_) {
        TFont font = Font();
        font.Height = std::max(1, int(std::lround(font.Height * ppi / designedPixelsPerInch_)));
        SetFont(font);
    }
    // Qt passes a window's font down to every widget inside it; given now,
    // before there are any, each takes it as it is made.
    Handle()->setFont(ToQFont(Font()));
}

void TForm::Loaded()
{
    const int measured = QFontMetrics(ToQFont(Font())).height();
    if (measured != designedTextHeight_) {
        scale_ = double(measured) / designedTextHeight_;
        for (TControl *child : Controls())
            child->ChangeScale(scale_);
    }

    TControl::Loaded();
    FollowScale(*Handle(), scale_);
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
            // The style first, so that each control sizes itself in it as it scales.
            FollowScale(*window, scale_ * fit);
            TFont font = Font();
            font.Height = std::max(1, int(std::lround(font.Height * fit)));
            SetFont(font);
            ChangeScale(fit);
            adjustAll(*this);
        }
        // A window placed partly off the free area is moved inside it.
        const QSize outer = clientSize() + QSize(frameWidth, frameHeight);
        if (screenCentre_)
            position = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
        position.setX(std::max(area.left(), std::min(position.x(), area.right() + 1 - outer.width())));
        position.setY(std::max(area.top(), std::min(position.y(), area.bottom() + 1 - outer.height())));
    }
    window->resize(clientSize());
    window->move(position);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    StoreBounds(left, top, width, height);
    if (IsLoaded())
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
    // A window is neither in a tab order nor hidden by its definition.
    static const TPropertyTable table = ExtendProperties<TForm>(TControl::Properties(), {
        {"Caption", Setter(&TForm::SetCaption, ReadText)},
        {"OnActivate", Event(&TForm::OnActivate)},
        {"Position", [](TForm &f, const TFormValue &v, TLoadContext &) {
             const String position = ReadIdentifier(v);
             if (position != "poDesigned" && position != "poScreenCenter")
                 throw Exception("expects poDesigned or poScreenCenter, not " + position);
             f.screenCentre_ = position == "poScreenCenter";
         }},
        {"PixelsPerInch", [](TForm &f, const TFormValue &v, TLoadContext &) {
             f.designedPixelsPerInch_ = ReadIntegerIn(v, 24, 960);
         }},
        {"TextHeight", [](TForm &f, const TFormValue &v, TLoadContext &) {
             f.designedTextHeight_ = ReadIntegerIn(v, 4, 400);
         }},
    }, {"TabOrder", "Visible", "Enabled"});
    return table;
}
