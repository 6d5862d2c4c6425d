#pragma once
// What every editor screen laid over the main screen shares: the tab strip, Back with the save
// question as a state of the screen, the return to the main screen, the slot's profile name, help
// pictures on hover, the maker-profile guard, hiding while the pad is away and re-reading on its
// return, and a notice when a save could not write the profile file.
//
// An editor derives, places its own controls in its constructor (AddLabel, AddSlider ... or its
// own), and ends the constructor with Enter(). It then supplies:
//   Reload()           read the model again and set every control from it (entry, arrival);
//   NeedsSavePrompt()  whether Back has to ask;
//   SaveAll()          what Yes saves (every Save of the screen, in its order);
//   editor_slot()      its model's EditorSlot (maker guard, profile name);
// and handles its own buttons in OnEditorCommand and its controls' messages in OnEditorMessage.
// Value handlers start with `if (Refused()) return;` and show a save's outcome with
// ShowSaveOutcome.

#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

#include "editors/editor_slot.h"
#include "ui/hosted_screen.h"
#include "ui/save_prompt.h"

class QLabel;

namespace halvex {

class CMyBothSliderCtrl;
class CMySliderCtrl;
class CMySpinButtonCtrl;
class HelpPictures;
class TabStrip;

inline constexpr int kEditorBackId = 2;
inline constexpr int kEditorProfileNameId = 1198;
inline constexpr QColor kEditorNameColor{255, 255, 255};
// The label of our own that says a save could not write the profile file.
inline constexpr int kFileNoticeId = -1;

struct EditorHelp {
    int id = 0;        // the info button's id, which it reports with WM_HOVER_HELP
    QString picture;   // relative to the language folder
};

struct EditorFrameLayout {
    QString background;
    SavePromptLayout prompt;            // its hidden list names the editor's controls
    QRect profile_name;                 // label 1198
    QRect help_area;                    // the hidden help picture
    int help_picture_id = 0;
    std::vector<EditorHelp> help;
    QRect file_notice;                  // free space for the file-not-written notice
};

class EditorScreen : public HostedScreen {
    Q_OBJECT
public:
    EditorScreen(ScreenHost& host, EditorFrameLayout layout);
    ~EditorScreen() override;

    // Back (button 2): leaves at once when nothing differs, otherwise asks. A screen whose model
    // decides Back itself overrides this and OnPromptAnswer, using save_prompt() and Leave().
    virtual void Back();
    // A tab of the strip: 0..3 a slot, 4 the general settings. Unsaved edits are dropped.
    void OnTab(int tab);

    [[nodiscard]] bool prompt_up() const;
    [[nodiscard]] TabStrip& tabs() const { return *tabs_; }
    [[nodiscard]] SavePrompt& save_prompt() const { return *prompt_; }
    [[nodiscard]] HelpPictures& help() const { return *help_; }
    [[nodiscard]] QLabel* profile_name_label() const { return profile_name_; }
    [[nodiscard]] QLabel* file_notice() const { return file_notice_; }
    [[nodiscard]] bool file_notice_shown() const;

protected:
    virtual void Reload() = 0;
    [[nodiscard]] virtual bool NeedsSavePrompt() const = 0;
    virtual EditorSaveOutcome SaveAll() = 0;
    [[nodiscard]] virtual const EditorSlot& editor_slot() const = 0;
    virtual void OnEditorCommand(int id);
    virtual bool OnEditorMessage(const ControlMessageEvent& message);
    // The tab drawn selected: the active slot's (the general settings screen answers its own).
    [[nodiscard]] virtual int SelectedTab() const;
    // False while slot tabs must do nothing (the general settings screen in update mode).
    [[nodiscard]] virtual bool SlotTabsEnabled() const { return true; }

    // The end of the editor's constructor: main controls hidden, values read, frame refreshed.
    void Enter();
    // Maker profile (or no valid slot): handlers that change a value return at once.
    [[nodiscard]] bool Refused() const { return editor_slot().read_only(); }
    // After a save: the notice shows when the file could not be written, and goes with the next
    // save that did not fail.
    void ShowSaveOutcome(const EditorSaveOutcome& outcome);
    // How the screen goes once Back found nothing to save or the question was answered; by default
    // ReturnToMainScreen (the general settings screen reopens the slot's editor instead).
    virtual void Leave();
    // Yes or No of the save question: Yes runs SaveAll and leaves, unless the file could not be
    // written (then the question goes and the notice stays); No leaves.
    virtual void OnPromptAnswer(bool yes);
    // The main screen as the user left it, with the slot's editor forgotten; closes this screen.
    void ReturnToMainScreen();

    // Controls the frame keeps read-only for a maker profile (set again on every Reload).
    void GuardSlider(CMySliderCtrl* slider);
    void GuardRange(CMyBothSliderCtrl* slider);

    // A label the program writes: transparent, in the given colour and font, registered as id.
    QLabel* AddLabel(int id, const QRect& rect, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, const QString& accessible_name);
    CMySliderCtrl* AddSlider(int id, const QString& channel, const QString& thumb, const QRect& rect,
                             const QString& accessible_name);
    CMySpinButtonCtrl* AddSpin(int id, const QString& up, const QString& down, const QRect& rect,
                               const QString& accessible_name);
    // An information button that reports hovering with its own id; its picture comes from help.
    void AddInfoButton(int id, const QString& picture, const QRect& rect);

    bool OnControlMessage(const ControlMessageEvent& message) final;
    void OnCommand(int id) final;
    void OnDeviceChange(const DeviceChangeEvent& event) override;

    [[nodiscard]] const EditorFrameLayout& frame_layout() const { return layout_; }

private:
    void RefreshFrame();

    EditorFrameLayout layout_;
    TabStrip* tabs_ = nullptr;
    SavePrompt* prompt_ = nullptr;
    HelpPictures* help_ = nullptr;
    QLabel* profile_name_ = nullptr;
    QLabel* file_notice_ = nullptr;
    std::vector<QPointer<CMySliderCtrl>> guarded_sliders_;
    std::vector<QPointer<CMyBothSliderCtrl>> guarded_ranges_;
};

}  // namespace halvex
