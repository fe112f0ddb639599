#include "Dialogs.h"

#include "DialogsQt.h"
#include "Forms.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

void CentreOnScreen(QDialog &dialog)
{
    dialog.adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
}

void ShowMessage(const String &Text)
{
    QDialog dialog;
    dialog.setWindowTitle(QString::fromStdString(Application->Title()));
    dialog.setWindowModality(Qt::ApplicationModal);

    auto *label = new QLabel(QString::fromStdString(Text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The text keeps its natural width up to half the screen and wraps beyond it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().width() / 2 : 640;
    const int natural = QFontMetrics(label->font()).boundingRect(QRect(0, 0, limit, 0), 0, label->text()).width();
    label->setFixedWidth(std::min(natural + 1, limit));

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CentreOnScreen(dialog);
    // Esc rejects the dialog, which dismisses it just as OK does.
    dialog.exec();
}
