#pragma once
// The "save your changes?" question of the editor screens: the screen's prompt background replaces
// its own, the prompt picture is blended over it, the screen's controls are hidden and Yes / No
// appear. There is no cancel; the screen leaves after either answer.

#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

namespace halvex {

class CHoverButton;
class SkinScreen;

inline constexpr char kSavePromptPicture[] = "SaveData\\SaveData.png";
inline constexpr char kSaveYesPicture[] = "savedata\\SAVEDATA-YES.png";
inline constexpr char kSaveNoPicture[] = "savedata\\SAVEDATA-NO.png";
inline constexpr QRect kSaveYesRect{530, 370, 125, 36};
inline constexpr QRect kSaveNoRect{684, 370, 125, 36};
inline constexpr int kSaveYesId = 6;   // as the platform's Yes / No answers
inline constexpr int kSaveNoId = 7;

class SavePrompt : public QObject {
    Q_OBJECT
public:
    // prompt_background: the screen's own, e.g. "SaveData\R3Dsave.jpg".
    SavePrompt(SkinScreen* screen, QString prompt_background);

    // Back pressed: true when the screen may leave at once (nothing differs); otherwise the
    // question goes up and the answer arrives as yes() or no().
    [[nodiscard]] bool Back(bool values_differ);
    [[nodiscard]] bool isUp() const { return up_; }
    [[nodiscard]] CHoverButton* yesButton() const { return yes_; }
    [[nodiscard]] CHoverButton* noButton() const { return no_; }

signals:
    void yes();
    void no();

private:
    void ShowQuestion();

    SkinScreen* screen_;
    QString prompt_background_;
    CHoverButton* yes_ = nullptr;
    CHoverButton* no_ = nullptr;
    bool up_ = false;
};

}  // namespace halvex
