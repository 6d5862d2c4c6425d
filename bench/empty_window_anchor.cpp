// The anchor of the start-up figure: an empty Qt Widgets window that paints one 1280 x 720
// picture. Prints "painted" once its first paint is done, then quits. The responsiveness bench
// starts it and the tool the same way and compares the two.
#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
public:
    PictureWindow()
    {
        setFixedSize(1280, 720);
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(QColor(90, 90, 90));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(rect(), picture_);
        if (reported_) return;
        reported_ = true;
        QTimer::singleShot(0, this, [] {
            std::puts("painted");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    QImage picture_;
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PictureWindow window;
    window.show();
    return app.exec();
}
