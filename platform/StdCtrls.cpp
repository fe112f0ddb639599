// The buttons: the push button, the radio button with its group's one tab
// stop, and the group box that holds them.
#include "StdCtrls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// A push button that Enter presses while it has the focus, as Space does; it
// is never the window's default button, so Enter elsewhere does not press it.
class TPushButtonWidget : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->modifiers() == Qt::NoModifier
            && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A caption as a screen reader should hear it: without its mnemonic, a
// "&&" being one "&", and without the "(&D)" that a Chinese or Japanese
// caption adds for its mnemonic letter, which names no word. The button's
// mnemonic is told to assistive technology as its shortcut all the same.
QString heardCaption(const QString &caption)
{
    QString text = caption;
    static const QRegularExpression letterAfter(QStringLiteral("\\s*\\(&[^&\\s]\\)"));
    const QRegularExpressionMatch found = letterAfter.match(text);
    if (found.hasMatch())
        text.remove(found.capturedStart(), found.capturedLength());
    QString heard;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        heard += text[i];
    }
    return heard;
}

} // namespace

TButton::TButton(TComponent *owner, TControl *parent)
    : TControl(owner, new TPushButtonWidget(ParentWidget(parent)), parent)
{
    auto *button = HandleAs<QPushButton>();
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        // Assistive technology presses a button with an animated click, which
        // ends a moment after it began; a dialog may have blocked the window
        // in between, and a blocked window runs nothing.
        if (button->isEnabled())
            Dispatch(OnClick, this);
    });
}

void TButton::SetCancel(bool cancel)
{
    delete cancel_;
    cancel_ = nullptr;
    if (!cancel)
        return;
    auto *button = HandleAs<QPushButton>();
    // The shortcut belongs to the window the button is in, wherever the focus is.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), button, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
    cancel_ = shortcut;
}

void TButton::SetDefault(bool isDefault)
{
    delete default_;
    default_ = nullptr;
    auto *button = HandleAs<QPushButton>();
    button->setDefault(isDefault);
    if (!isDefault)
        return;
    auto *keys = new QShortcut(button);
    keys->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    keys->setContext(Qt::WindowShortcut);
    QObject::connect(keys, &QShortcut::activated, button, [button] {
        // A button with the focus is the one Enter means.
        auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QPushButton *pressed = focused && focused->window() == button->window() ? focused : button;
        if (pressed->isVisible() && pressed->isEnabled())
            pressed->click();
    });
    default_ = keys;
}

// A "&" in the caption marks the next letter as the button's mnemonic:
// Alt and that letter press it, wherever the focus is in its window.
void TButton::CaptionChanged()
{
    auto *button = HandleAs<QPushButton>();
    const QString caption = QString::fromStdString(Caption());
    button->setText(caption);
    button->setAccessibleName(heardCaption(caption));
}

const TPropertyTable &TButton::Properties()
{
    static const TPropertyTable table = ExtendProperties<TButton>(TControl::Properties(), {
        {"Caption", Setter(&TButton::SetCaption, ReadText)},
        {"Cancel", Setter(&TButton::SetCancel, ReadBoolean)},
        {"Default", Setter(&TButton::SetDefault, ReadBoolean)},
        {"OnClick", Event(&TButton::OnClick)},
    });
    return table;
}

TRadioButton::TRadioButton(TComponent *owner, TControl *parent)
    : TControl(owner, new QRadioButton(ParentWidget(parent)), parent)
{
    auto *button = HandleAs<QRadioButton>();
    button->setFocusPolicy(Qt::StrongFocus);
    // Every route that chooses the button, a click, Space, an arrow key, an
    // assistive press or the program, ends in this one signal. A blocked
    // window runs nothing, as for a push button.
    QObject::connect(button, &QRadioButton::toggled, button, [this, button](bool checked) {
        UpdateTabStops();
        if (checked && IsLoaded() && button->isEnabled())
            Dispatch(OnClick, this);
    });
}

void TRadioButton::UpdateTabStops()
{
    if (!Parent())
        return;
    std::vector<TRadioButton *> group;
    bool chosen = false;
    for (TControl *sibling : Parent()->Controls())
        if (auto *button = dynamic_cast<TRadioButton *>(sibling)) {
            group.push_back(button);
            chosen = chosen || button->Checked();
        }
    for (TRadioButton *button : group)
        button->Handle()->setFocusPolicy(!chosen || button->Checked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioButton::Checked() const
{
    return HandleAs<QRadioButton>()->isChecked();
}

void TRadioButton::SetChecked(bool checked)
{
    auto *button = HandleAs<QRadioButton>();
    // Qt keeps the chosen button of a group chosen; the program may still
    // take the choice back, leaving none chosen, as at first.
    button->setAutoExclusive(checked);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

void TRadioButton::AdjustSize()
{
    auto *button = HandleAs<QRadioButton>();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const int indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).height();
    const int least = std::max(indicator, QFontMetrics(button->font()).height());
    if (Height() < least)
        SetBounds(Left(), Top() - (least - Height()) / 2, Width(), least);
}

void TRadioButton::CaptionChanged()
{
    auto *button = HandleAs<QRadioButton>();
    const QString caption = QString::fromStdString(Caption());
    button->setText(caption);
    button->setAccessibleName(heardCaption(caption));
}

const TPropertyTable &TRadioButton::Properties()
{
    static const TPropertyTable table = ExtendProperties<TRadioButton>(TControl::Properties(), {
        {"Caption", Setter(&TRadioButton::SetCaption, ReadText)},
        {"Checked", Setter(&TRadioButton::SetChecked, ReadBoolean)},
        {"OnClick", Event(&TRadioButton::OnClick)},
    });
    return table;
}

TGroupBox::TGroupBox(TComponent *owner, TControl *parent)
    : TControl(owner, new QGroupBox(ParentWidget(parent)), parent)
{
}

void TGroupBox::CaptionChanged()
{
    HandleAs<QGroupBox>()->setTitle(QString::fromStdString(Caption()));
}

const TPropertyTable &TGroupBox::Properties()
{
    static const TPropertyTable table = ExtendProperties<TGroupBox>(TControl::Properties(), {
        {"Caption", Setter(&TGroupBox::SetCaption, ReadText)},
    });
    return table;
}
