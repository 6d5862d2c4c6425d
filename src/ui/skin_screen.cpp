/*
 * Draws a skinned screen in three layers on each paint: the background stretched over the whole
 * rectangle, whatever PaintScreen adds, then the overlay. Pictures are resolved against the
 * program folder and the language folder and fetched through the screen's own cache; backgrounds
 * are loaded unprepared and overlays premultiplied. Controls are kept by id in a map that Control
 * looks up. Clicks of buttons made by AddButton go to OnCommand, which by default emits
 * command(id), and control message events go to OnControlMessage.
 */
#include "ui/skin_screen.h"

#include <QPainter>

#include "ui/hover_button.h"
#include "ui/picture_path.h"

namespace halvex {

SkinScreen::SkinScreen(ScreenContext context, QWidget* parent, SwallowedKeys keys)
    : QWidget(parent), context_(std::move(context))
{
    setGeometry(QRect(QPoint(0, 0), kScreenSize));
    setFixedSize(kScreenSize);
    new KeySwallowFilter(this, keys);
}

QString SkinScreen::PicturePath(const QString& relative) const
{
    return ResolvePicturePath(context_.program_folder, context_.localisation.folder, relative);
}

Picture SkinScreen::LoadPicture(const QString& relative, Preparation preparation)
{
    return pictures_.Get(PicturePath(relative), preparation);
}

void SkinScreen::SetBackground(const QString& relative)
{
    SetBackgroundPicture(LoadPicture(relative, Preparation::None));
}

void SkinScreen::SetBackgroundPicture(const Picture& picture)
{
    background_ = picture;
    // An opaque background covering the screen lets Qt skip painting what lies under it.
    setAttribute(Qt::WA_OpaquePaintEvent, !background_.isEmpty() && !background_.hasAlpha());
    update();
}

void SkinScreen::ReleaseBackground()
{
    background_.release();
    // Without clearing the flag, Qt would still skip painting what lies under the screen although
    // no background now covers it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void SkinScreen::SetOverlay(const QString& relative)
{
    overlay_ = LoadPicture(relative, Preparation::Premultiply);
    update();
}

void SkinScreen::ClearOverlay()
{
    overlay_.release();
    update();
}

void SkinScreen::SetDimmed(const QString& own_picture)
{
    SetBackground(QString::fromLatin1(kDimmedBackground));
    SetOverlay(own_picture);
}

void SkinScreen::Place(QWidget* control, const QRect& rect)
{
    control->setParent(this);
    control->setGeometry(rect);
}

CHoverButton* SkinScreen::AddButton(int id, const QString& picture, const QRect& rect,
                                    const QString& accessible_name)
{
    auto* button = new CHoverButton(this);
    button->setGeometry(rect);
    if (!picture.isEmpty()) button->SetPicture(LoadPicture(picture));  // empty: the screen sets it later
    button->setAccessibleName(accessible_name);
    connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    // A second control under the same id replaces the first in the map, so Control then finds only
    // the newest.
    RegisterControl(id, button);
    return button;
}

QWidget* SkinScreen::Control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void SkinScreen::RegisterControl(int id, QWidget* control) { controls_[id] = control; }

void SkinScreen::PaintScreen(QPainter&) {}

bool SkinScreen::OnControlMessage(const ControlMessageEvent&) { return false; }

void SkinScreen::OnCommand(int id) { emit command(id); }

bool SkinScreen::event(QEvent* event)
{
    if (event->type() == ControlMessageEvent::EventType()) {
        const bool handled = OnControlMessage(*static_cast<ControlMessageEvent*>(event));
        // The event is always reported as taken by the widget; whether the screen acted on it
        // shows only in its accepted flag.
        event->setAccepted(handled);
        return true;
    }
    return QWidget::event(event);
}

void SkinScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    background_.draw(painter, rect());
    PaintScreen(painter);
    overlay_.draw(painter, rect());
}

}  // namespace halvex
