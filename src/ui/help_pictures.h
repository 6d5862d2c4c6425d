#pragma once
// Help pictures of the curve and trigger screens: while the pointer rests on an information
// button (help reporting on), the picture that belongs to its help id is shown in a mask control;
// it disappears when the pointer leaves.

#include <map>

#include <QObject>
#include <QRect>
#include <QString>

namespace halvex {

class CMaskStatic;
class ControlMessageEvent;
class SkinScreen;

class HelpPictures : public QObject {
    Q_OBJECT
public:
    HelpPictures(SkinScreen* screen, const QRect& area);

    void Add(int help_id, const QString& picture);
    // Handles WM_HOVER_HELP; false for any other message or an unknown help id.
    bool Handle(const ControlMessageEvent& message);
    [[nodiscard]] CMaskStatic* mask() const { return mask_; }

private:
    SkinScreen* screen_;
    CMaskStatic* mask_;
    std::map<int, QString> pictures_;
};

}  // namespace halvex
