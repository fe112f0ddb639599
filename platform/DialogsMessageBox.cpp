#include "DialogsQt.h"

#include "Forms.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace {

// A message box built on QDialog rather than QMessageBox, whose label cannot
// wrap a run with no break in it. As in the system's message box, a letter
// alone presses the button that it is the mnemonic of, and a box without a
// button meaning "cancel" refuses Esc and close requests.
class TMessageDialog : public QDialog
{
public:
    explicit TMessageDialog(bool canEscape) : canEscape_(canEscape) {}

    void reject() override
    {
        if (canEscape_)
            QDialog::reject();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
            for (QPushButton *button : findChildren<QPushButton *>())
                if (QKeySequence::mnemonic(button->text()) == withAlt) {
                    button->click();
                    return;
                }
        }
        QDialog::keyPressEvent(event);
    }

private:
    bool canEscape_;
};

// The buttons of a message box, the default among them first, and the one
// that answered it.
enum class TMessageButtons { Ok, YesNo, NoYes };
enum class TMessageAnswer { Ok, Yes, No };

// The box that both ShowMessage and RunMessageBox show, with the style's
// error picture if stopIcon. A box whose default is a button meaning "no"
// takes Esc and a close request for it; a Yes/No box opening on Yes, whose
// question must be answered, takes neither.
TMessageAnswer runMessageBox(const QString &caption, const QString &text, bool stopIcon, TMessageButtons buttons)
{
    TMessageDialog dialog(buttons != TMessageButtons::YesNo);
    PrepareDialogWindow(dialog, caption);
    auto *layout = new QGridLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    int besideText = 0;
    if (stopIcon) {
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("stopIcon"));
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &dialog).pixmap(size));
        icon->setAlignment(Qt::AlignTop);
        layout->addWidget(icon, 0, 0);
        besideText = size + layout->horizontalSpacing();
    }
    layout->addWidget(new TWrappingLabel(text, TextWidthLimit(*layout, besideText), TextHeightLimit()), 0,
                      stopIcon ? 1 : 0, 1,
                      stopIcon ? 1 : 2, Qt::AlignLeft | Qt::AlignTop);

    auto *box = new QDialogButtonBox;
    box->setCenterButtons(true);
    QPushButton *chosen = nullptr;
    if (buttons == TMessageButtons::Ok) {
        chosen = box->addButton(QDialogButtonBox::Ok);
    } else {
        QPushButton *yes = box->addButton(QDialogButtonBox::Yes);
        QPushButton *no = box->addButton(QDialogButtonBox::No);
        chosen = buttons == TMessageButtons::YesNo ? yes : no;
    }
    // Plain captions, as the system's message box has, without the style's pictures.
    for (QAbstractButton *button : box->buttons())
        button->setIcon(QIcon());
    chosen->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog, [&dialog, box](QAbstractButton *button) {
        dialog.done(box->standardButton(button));
    });
    layout->addWidget(box, 1, 0, 1, 2);
    // The default button has the focus too: a dialog's buttons become its
    // default while they have the focus, so Enter would otherwise press
    // whichever button comes first in the focus chain.
    chosen->setFocus(Qt::OtherFocusReason);

    const int answer = ExecModal(dialog);
    if (buttons == TMessageButtons::Ok)
        return TMessageAnswer::Ok;
    return answer == QDialogButtonBox::Yes ? TMessageAnswer::Yes : TMessageAnswer::No;
}

} // namespace

void ShowMessage(const String &text)
{
    const TFormHost *host = FormHost();
    runMessageBox(QString::fromStdString(host ? host->Title() : String()), QString::fromStdString(text), false,
                  TMessageButtons::Ok);
}

int RunMessageBox(const String &text, const String &caption, int flags)
{
    const int buttons = flags & 0xF;
    const int icon = flags & 0xF0;
    const int defaultButton = flags & 0xF00;
    Verify(buttons == MB_OK || buttons == MB_YESNO, "TApplication::MessageBox: pass MB_OK or MB_YESNO as its buttons");
    Verify(icon == 0 || icon == MB_ICONSTOP, "TApplication::MessageBox: pass no icon or MB_ICONSTOP");
    Verify(defaultButton == 0 || (defaultButton == MB_DEFBUTTON2 && buttons == MB_YESNO),
           "TApplication::MessageBox: MB_DEFBUTTON2 needs the second button of MB_YESNO");
    Verify((flags & ~0xFFF) == 0, "TApplication::MessageBox: pass only MB_ flags that it knows");
    const TMessageButtons shown = buttons == MB_OK          ? TMessageButtons::Ok
                                  : defaultButton == 0 ? TMessageButtons::YesNo
                                                       : TMessageButtons::NoYes;
    switch (runMessageBox(QString::fromStdString(caption), QString::fromStdString(text), icon == MB_ICONSTOP,
                          shown)) {
    case TMessageAnswer::Yes:
        return IDYES;
    case TMessageAnswer::No:
        return IDNO;
    case TMessageAnswer::Ok:
        break;
    }
    return IDOK;
}
