// A window titled "Held" that holds back its first paint by half a second:
// the listener of scripts/bench must report its first paint that late, not
// at its map, when the window is first shown on screen.
#include <QApplication>
#include <QPainter>
#include <QThread>
#include <QWidget>

namespace {

class HeldWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!painted_) {
            painted_ = true;
            QThread::msleep(500);
        }
        QPainter(this).fillRect(rect(), Qt::darkCyan);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    HeldWindow window;
    window.setWindowTitle(QStringLiteral("Held"));
    window.resize(320, 200);
    window.show();
    return app.exec();
}
