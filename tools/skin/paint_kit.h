// Drawing pieces every screen's pictures are built from: window, panels, buttons, strips,
// message boxes and icons.
#pragma once

#include "picture_recipe.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <string_view>

class QPainter;

namespace skin {

enum class Look { Normal, Highlight, Disabled };

enum class Icon {
  Info, Lock, Home, Back, Next, Close, Check, Warning, Error, Pencil, Plus, Minus, Gear, Globe,
  Download, Chip, Clock, Trash, Play, Refresh, Motor, Bulb,
};

// Parts of a strip, left to right, for the kinds that have several looks.
using PartPainter = std::function<void(QPainter&, const QRectF& part, Look look)>;
void DrawStrip(QPainter& painter, const RenderContext& ctx, Kind kind, const PartPainter& part);

// Screen furniture.
void DrawWindow(QPainter& painter);
void DrawTitle(QPainter& painter, const RenderContext& ctx, const QString& title,
               const QRectF& box = QRectF(72, 14, 640, 44));
void DrawPanel(QPainter& painter, const QRectF& box, double radius = 14.0);
void DrawWell(QPainter& painter, const QRectF& box, double radius = 6.0);
void DrawCaption(QPainter& painter, const RenderContext& ctx, const QRectF& box,
                 const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
void DrawLabel(QPainter& painter, const RenderContext& ctx, const QRectF& box, const QString& text,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int max_lines = 1,
               int max_px = 15);
void DrawBody(QPainter& painter, const RenderContext& ctx, const QRectF& box, const QString& text,
              int max_px = 17, Qt::Alignment align = Qt::AlignCenter);
// Frame behind a text the screen prints itself (profile name, values).
void DrawValueFrame(QPainter& painter, const QRectF& box);
void DrawProfileNameFrame(QPainter& painter, const RenderContext& ctx);
void Dim(QPainter& painter, const QRectF& box, int alpha = 150);

// Buttons.
void DrawButtonFace(QPainter& painter, const QRectF& box, Look look, double radius = 8.0);
void DrawTextButton(QPainter& painter, const RenderContext& ctx, const QRectF& box, Look look,
                    const QString& text, int max_px = 16);
// Closed drop-down: a light field with the arrow at the right; the disabled look stays dark.
void DrawDropDownFace(QPainter& painter, const QRectF& box, Look look, double radius = 4.0);
void DrawIconButton(QPainter& painter, const QRectF& box, Look look, Icon icon);
[[nodiscard]] QColor TextColour(Look look);
[[nodiscard]] QColor IconColour(Look look);

// A text button strip (two halves) or an icon button strip.
Recipe TextButton(std::string_view key, int max_px = 16);
Recipe IconButton(Icon icon);

// Icons, drawn as strokes in colour inside box.
void DrawIcon(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour);

// Full-window message: a panel centred on the screen with an icon, a title and a text; the rest
// stays transparent so the screen behind remains visible.
struct Message {
  QRectF panel;
  Icon icon = Icon::Info;
  QColor icon_colour;
  QString title;
  QString body;
};
void DrawMessage(QPainter& painter, const RenderContext& ctx, const Message& message);

// A small notice filling the whole picture: tinted rounded box in the accent colour, icon on the
// left, text beside it (inset by text_margins from the box).
struct Notice {
  QColor fill;
  QColor accent;
  Icon icon = Icon::Warning;
  QString text;
  int max_lines = 1;
  QMarginsF text_margins;
};
void DrawNotice(QPainter& painter, const RenderContext& ctx, const Notice& notice);

// Slots the screen's buttons sit in on a message panel, drawn as a faint recess so that the
// panel looks complete while the buttons are still hidden.
void DrawButtonSlot(QPainter& painter, const QRectF& box);

}  // namespace skin
