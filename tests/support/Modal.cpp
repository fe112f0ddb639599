/*
 * Answers modal dialogs from timers, because the code that opens one does not return until it
 * closes, while timers still fire in the dialog's own event loop. WhenModal waits for one dialog
 * and DialogScript for a series; both poll the active modal widget every 5 ms and must be set up
 * before the dialog opens. The other helpers read, type into or click the widgets of a dialog so
 * found.
 */
#include "Modal.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

void WhenModal(std::function<void(QWidget *dialog)> action)
{
    auto *timer = new QTimer;
    // Shared because the lambda is not mutable: it can change the count behind the pointer, but
    // not a captured int.
    auto started = std::make_shared<int>(0);
    // A dialog already open is not the next one. The QPointer turns null when that dialog is
    // destroyed, so a new one at the same address is not mistaken for it.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, started, before, action] {
        // Keys reach a window's shortcuts only once it is active, which the
        // window system makes it a moment after it shows: on a loaded
        // machine, more than one tick later.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible() && modal->isActiveWindow()) {
            // Stopped before the action, so that it runs once even if the dialog stays open
            // afterwards.
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        // 1000 ticks of 5 ms allow about five seconds.
        if (++*started > 1000) {
            timer->stop();
            timer->deleteLater();
            QWidget *inactive = QApplication::activeModalWidget();
            if (inactive && inactive != before && inactive->isVisible())
                ADD_FAILURE() << "a modal dialog opened but never became the active window";
            else
                ADD_FAILURE() << "no modal dialog opened";
        }
    });
    timer->start();
}

SeenDialog Describe(QWidget *dialog)
{
    SeenDialog seen;
    seen.caption = dialog->windowTitle();
    // The first label with text and no picture counts as the message, so the order of the dialog's
    // children decides.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (!label->text().isEmpty() && label->pixmap().isNull()) {
            seen.text = label->text();
            break;
        }
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (!label->pixmap().isNull())
            seen.hasIcon = true;
    seen.critical = dialog->findChild<QLabel *>(QStringLiteral("stopIcon")) != nullptr;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->isVisible())
            seen.buttons << QString(button->text()).remove(QLatin1Char('&'));
    return seen;
}

void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A character beyond U+FFFF takes two UTF-16 units, which must travel in one key event;
        // sent apart, neither half is a character.
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, width), Qt::NoModifier);
        i += width;
    }
}

void TypeFileName(QWidget *fileDialog, const QString &path)
{
    auto *name = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "no file name box in this dialog";
    // Typing replaces a selection, so a name already in the box does not stay in front of the
    // path.
    name->selectAll();
    TypeText(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}

QLineEdit *EditOf(QWidget *dialog)
{
    auto *edit = dialog->findChild<QLineEdit *>();
    EXPECT_NE(edit, nullptr);
    return edit;
}

void ProcessEventsUntilIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Bounded, so that a source that is always ready fails the test instead of hanging it.
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        // Without WaitForMoreEvents this returns at once, and false means that nothing was
        // handled. A timer not yet due is therefore not waited for.
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            return;
    }
    ADD_FAILURE() << "events kept coming";
}

void ClickButton(QWidget *dialog, const QString &caption)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (QString(button->text()).remove(QLatin1Char('&')) == caption || button->accessibleName() == caption) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

void AnswerNextModal(SeenDialog &seen, const QString &button)
{
    // The dialog is described before the click that may close it. seen is held by reference, so it
    // must outlive the dialog.
    WhenModal([&seen, button](QWidget *dialog) {
        seen = Describe(dialog);
        ClickButton(dialog, button);
    });
}

DialogScript::DialogScript(std::vector<Step> steps) : steps_(std::move(steps)), timer_(new QTimer)
{
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this] { Poll(); });
    timer_->start();
}

DialogScript::~DialogScript()
{
    // The timer's lambda holds this, so the timer must not outlive the script.
    delete timer_;
    EXPECT_EQ(next_, steps_.size()) << "fewer dialogs opened than the script expected";
}

DialogScript::Step DialogScript::Click(const QString &caption)
{
    return [caption](QWidget *dialog) { ClickButton(dialog, caption); };
}

void DialogScript::Poll()
{
    // Unlike WhenModal, this does not wait for the window to become active, so a step cannot count
    // on shortcuts working yet.
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog is answered once, even if it is still on screen at the next
    // poll; the mark is on the widget, since a later dialog may take a freed
    // one's address.
    if (!modal || !modal->isVisible() || modal->property("answeredByScript").toBool())
        return;
    modal->setProperty("answeredByScript", true);
    seen.push_back(Describe(modal));
    if (next_ < steps_.size()) {
        steps_[next_++](modal);
        return;
    }
    ADD_FAILURE() << "an unexpected dialog opened: " << seen.back().caption.toStdString() << ": "
                  << seen.back().text.toStdString();
    const auto buttons = modal->findChildren<QAbstractButton *>();
    if (!buttons.isEmpty())
        buttons.front()->click();
}
