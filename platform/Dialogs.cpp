#include "Dialogs.h"

#include "DialogsQt.h"
#include "Forms.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

void PrepareDialogWindow(QDialog &dialog, const QString &caption)
{
    // A dialog with no parent window would otherwise get minimise and
    // maximise buttons from the window manager.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(caption);
    dialog.setWindowModality(Qt::ApplicationModal);
}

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
    PrepareDialogWindow(dialog, QString::fromStdString(Application->Title()));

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

namespace {

constexpr std::size_t kInputBoxLimit = 255;

std::size_t byteLength(const QString &text)
{
    return AnsiByteLength(text.toStdString());
}

// Keeps the edit box within its byte limit. Whatever was just typed, pasted
// or committed by an input method ends at the cursor, so the excess is cut
// from there backwards, a whole character at a time; the text that was
// already there stays as it was.
class TByteLimitValidator : public QValidator
{
public:
    explicit TByteLimitValidator(std::size_t limit, QObject *parent) : QValidator(parent), limit_(limit) {}

    State validate(QString &input, int &pos) const override
    {
        while (byteLength(input) > limit_ && pos > 0) {
            const int width = pos >= 2 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate()
                                  ? 2
                                  : 1;
            input.remove(pos - width, width);
            pos -= width;
        }
        return byteLength(input) <= limit_ ? Acceptable : Invalid;
    }

private:
    std::size_t limit_;
};

// The longest start of text that fits the limit, never splitting a character.
QString fitted(const QString &text, std::size_t limit)
{
    QString result;
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::size_t cost = text.at(i).unicode() < 0x80 ? 1 : 2;
        if (bytes + cost > limit)
            break;
        result += text.mid(i, width);
        bytes += cost;
        i += width;
    }
    return result;
}

} // namespace

String InputBox(const String &Caption, const String &Prompt, const String &Default)
{
    QDialog dialog;
    PrepareDialogWindow(dialog, QString::fromStdString(Caption));

    auto *prompt = new QLabel(QString::fromStdString(Prompt));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);

    auto *edit = new QLineEdit;
    edit->setValidator(new TByteLimitValidator(kInputBoxLimit, edit));
    // Text set from code bypasses the validator, so it is fitted here.
    edit->setText(fitted(QString::fromStdString(Default), kInputBoxLimit));
    edit->selectAll();
    edit->setMinimumWidth(QFontMetrics(edit->font()).averageCharWidth() * 40);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    CentreOnScreen(dialog);
    edit->setFocus();
    if (dialog.exec() == QDialog::Accepted)
        return edit->text().toStdString();
    return Default;
}
