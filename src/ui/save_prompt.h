#pragma once
// The "save your changes?" question of the editor screens: the screen's prompt background replaces
// its own, the prompt picture is blended over it, the screen's listed controls are hidden and Yes /
// No appear. Each screen says which controls go (the tabs or sensitivity controls of some stay),
// the ids and places of its Yes / No and, for the quit question, another overlay. There is no
// cancel for the save question; the quit question can be taken down again (Dismiss).

#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/picture.h"

namespace halvex {

class CHoverButton;
class SkinScreen;

inline constexpr char kSavePromptPicture[] = "SaveData\\SaveData.png";
inline constexpr char kSaveYesPicture[] = "savedata\\SAVEDATA-YES.png";
inline constexpr char kSaveNoPicture[] = "savedata\\SAVEDATA-NO.png";
inline constexpr QRect kSaveYesRect{530, 370, 125, 36};
inline constexpr QRect kSaveNoRect{684, 370, 125, 36};
inline constexpr int kSaveYesId = 1203;
inline constexpr int kSaveNoId = 1204;

struct SavePromptLayout {
    QString background;                               // e.g. "SaveData\R3Dsave.jpg"
    QString overlay = QString::fromLatin1(kSavePromptPicture);
    std::vector<int> hidden;                          // ids of the screen's controls to hide
    int yes_id = kSaveYesId;
    int no_id = kSaveNoId;
    QRect yes_rect = kSaveYesRect;
    QRect no_rect = kSaveNoRect;
};

class SavePrompt : public QObject {
    Q_OBJECT
public:
    // Yes and No are made at once, hidden, as controls of the screen under their ids: their
    // clicks reach the screen's OnCommand(id) as well as yes() / no().
    SavePrompt(SkinScreen* screen, SavePromptLayout layout);

    // Back pressed: true when the screen may leave at once (nothing differs); otherwise the
    // question goes up and the answer arrives as yes() or no().
    [[nodiscard]] bool Back(bool values_differ);
    // Puts the question up whatever the values (the quit question).
    void Ask();
    // Takes the question down: the earlier background, no overlay, the hidden controls back.
    void Dismiss();

    [[nodiscard]] bool isUp() const { return up_; }
    [[nodiscard]] CHoverButton* yesButton() const { return yes_; }
    [[nodiscard]] CHoverButton* noButton() const { return no_; }

signals:
    void yes();
    void no();

private:
    SkinScreen* screen_;
    SavePromptLayout layout_;
    CHoverButton* yes_ = nullptr;
    CHoverButton* no_ = nullptr;
    Picture saved_background_;
    std::vector<QPointer<QWidget>> hidden_by_us_;
    bool up_ = false;
};

}  // namespace halvex
