#pragma once
// Base of every skinned screen: a 1280 x 720 child that paints its background picture stretched
// over itself, then what the screen adds, then an overlay picture (prompt) when one is up. Controls
// sit at fixed pixel rectangles. Pictures come from the screen's own cache through the language
// folder; control messages arrive in OnControlMessage, button clicks in OnCommand.

#include <map>

#include <QWidget>

#include "l10n/language.h"
#include "ui/key_swallow_filter.h"
#include "ui/messages.h"
#include "ui/picture_cache.h"

namespace halvex {

class CHoverButton;

inline constexpr QSize kScreenSize{1280, 720};
inline constexpr char kDimmedBackground[] = "main\\MainbkgMask.jpg";

struct ScreenContext {
    QString program_folder;     // with trailing '/'
    Localisation localisation;
};

class SkinScreen : public QWidget {
    Q_OBJECT
public:
    SkinScreen(ScreenContext context, QWidget* parent,
               SwallowedKeys keys = SwallowedKeys::EnterEscapeSpace);

    [[nodiscard]] const ScreenContext& context() const { return context_; }
    [[nodiscard]] QString PicturePath(const QString& relative) const;
    [[nodiscard]] Picture LoadPicture(const QString& relative,
                                      Preparation preparation = Preparation::Premultiply);
    [[nodiscard]] PictureCache& pictures() { return pictures_; }

    void SetBackground(const QString& relative);
    void SetBackgroundPicture(const Picture& picture);
    void ReleaseBackground();
    void SetOverlay(const QString& relative);  // prepared, drawn over the whole screen
    void ClearOverlay();
    // The dimmed main picture as background and the screen's own picture blended over it.
    void SetDimmed(const QString& own_picture);
    [[nodiscard]] const Picture& background() const { return background_; }
    [[nodiscard]] const Picture& overlay() const { return overlay_; }

    void Place(QWidget* control, const QRect& rect);
    // An image button at its rectangle, registered under its id; clicks reach OnCommand(id).
    CHoverButton* AddButton(int id, const QString& picture, const QRect& rect,
                            const QString& accessible_name);
    [[nodiscard]] QWidget* Control(int id) const;
    void RegisterControl(int id, QWidget* control);

signals:
    void command(int id);

protected:
    virtual void PaintScreen(QPainter& painter);
    virtual bool OnControlMessage(const ControlMessageEvent& message);
    virtual void OnCommand(int id);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ScreenContext context_;
    PictureCache pictures_;
    Picture background_;
    Picture overlay_;
    std::map<int, QWidget*> controls_;
};

}  // namespace halvex
