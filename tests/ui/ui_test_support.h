#pragma once
// Shared pieces of the screen-free UI tests: one QApplication on the offscreen platform, strips of
// flat colour parts to tell looks apart, and a parent that records the messages its controls send.

#include <initializer_list>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "ui/messages.h"
#include "ui/picture.h"

namespace halvex::test {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "halvex_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A strip of equal flat parts, part_width wide each.
inline QImage Strip(std::initializer_list<QColor> parts, int part_width, int height,
                    QImage::Format format = QImage::Format_RGB32)
{
    QImage image(part_width * static_cast<int>(parts.size()), height, format);
    int x = 0;
    for (const QColor& c : parts) {
        for (int y = 0; y < height; ++y) {
            for (int i = 0; i < part_width; ++i) {
                image.setPixelColor(x + i, y, c);
            }
        }
        x += part_width;
    }
    return image;
}

inline QImage Canvas(QSize size, QColor fill = Qt::black)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

inline QImage Render(QWidget& widget)
{
    QImage image = Canvas(widget.size(), Qt::black);
    widget.render(&image);
    return image;
}

inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

struct Received {
    Message message;
    intptr_t wparam;
    intptr_t lparam;
    bool operator==(const Received&) const = default;
};

class MessageSink : public QWidget {
public:
    MessageSink() { resize(400, 300); }
    std::vector<Received> received;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == ControlMessageEvent::EventType()) {
            const auto* m = static_cast<ControlMessageEvent*>(event);
            received.push_back({m->message(), m->wparam(), m->lparam()});
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
};

}  // namespace halvex::test
