#include "Accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Gives the announced control its own description back when the
// announcement has had its moment, so that a stale result is never read
// out as what the control is.
class TAnnouncement : public QObject
{
public:
    TAnnouncement(QWidget &control, const QString &text)
        : control_(&control), kept_(control.accessibleDescription())
    {
        control.installEventFilter(this);
        control.setAccessibleDescription(text);
        // A control that goes away takes its description with it.
        connect(&control, &QObject::destroyed, this, &QObject::deleteLater);
    }

    ~TAnnouncement() override
    {
        if (control_) {
            control_->removeEventFilter(this);
            control_->setAccessibleDescription(kept_);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == control_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress))
            deleteLater();
        return false;
    }

private:
    QPointer<QWidget> control_;
    QString kept_;
};

QPointer<TAnnouncement> current;

} // namespace

void Announce(const String &text)
{
    delete current.data();
    QWidget *focus = QApplication::focusWidget();
    if (!focus || text.empty())
        return;
    current = new TAnnouncement(*focus, QString::fromStdString(text));
}
