// Colours and metrics shared by every picture of the skin, so the set reads as one product.
#pragma once

#include <QColor>

namespace skin {

// The accent the screens already use for labels and selected list rows.
inline const QColor kAccent{80, 168, 168};
inline const QColor kAccentBright{118, 204, 204};
inline const QColor kAccentDeep{38, 96, 98};

inline const QColor kWindowTop{27, 33, 41};
inline const QColor kWindowBottom{13, 16, 21};
inline const QColor kPanel{30, 37, 46};
inline const QColor kPanelRaised{39, 48, 59};
inline const QColor kPanelBorder{58, 70, 84};
inline const QColor kWell{18, 22, 28};

inline const QColor kTextPrimary{236, 242, 244};
inline const QColor kTextSecondary{160, 174, 184};
inline const QColor kTextOnAccent{10, 22, 24};
inline const QColor kTextDisabled{92, 102, 112};

// Drop-down fields: recessed like the other wells, with the light text the combos print.
inline const QColor kField{18, 22, 28};
inline const QColor kFieldBorder{74, 88, 104};
inline const QColor kTextOnField{236, 242, 244};

inline const QColor kDisabledFill{24, 28, 34};
inline const QColor kDisabledBorder{44, 51, 60};

inline const QColor kWarning{232, 176, 72};
inline const QColor kError{226, 96, 88};
inline const QColor kSuccess{96, 196, 132};

// Veil over a screen that sits behind a question or result.
inline constexpr int kDimAlpha = 150;

inline constexpr double kStroke = 2.0;
inline constexpr double kRadiusSmall = 5.0;
inline constexpr double kRadius = 8.0;
inline constexpr double kRadiusLarge = 14.0;

inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;

inline constexpr int kJpegQuality = 90;

}  // namespace skin
