#pragma once
// What "MY PROFILES" and "ZELVO PROFILES" share: the sorted list of one profile folder, loading an
// item into the active slot by double-click, and deleting one with the Delete key after the
// language's question, which the screen writes itself, fitted to its box. A load the loader refuses
// leaves the slot as it was and the screen open, with a notice where the question goes.

#include <optional>
#include <span>
#include <string_view>

#include "layout/layout_row.h"
#include "profile/library_notice.h"
#include "profile/profile_folder_model.h"
#include "ui/hosted_screen.h"

namespace halvex {

class CTransparentListBox;
class FittedLabel;

// The ids and pictures of one library screen.
struct LibraryScreenIds {
    ProfileLibrary library;
    std::span<const layout::Row> rows;
    std::string_view overlay;
    int close;
    int list;
    int question;
    int yes;
    int no;
};

class ProfileLibraryScreen : public HostedScreen {
    Q_OBJECT
public:
    ProfileLibraryScreen(ScreenHost& host, const LibraryScreenIds& ids);

    [[nodiscard]] const ProfileFolderModel& model() const { return model_; }
    [[nodiscard]] CTransparentListBox& list() const { return *list_; }
    [[nodiscard]] FittedLabel& question() const { return *question_; }
    [[nodiscard]] bool question_shown() const { return model_.delete_question_shown(); }
    [[nodiscard]] std::optional<LibraryNotice> notice() const { return notice_; }

    // A double-click on row: loads it and closes the screen, or says why it did not.
    void LoadRow(int row);
    // The Delete key: asks about the selected item.
    void AskDelete();
    void AnswerYes();
    void AnswerNo();

protected:
    void OnCommand(int id) override;
    void OnClose() override;
    void OnDeviceChange(const DeviceChangeEvent& event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillList();
    void ShowQuestion();
    void ShowNotice(LibraryNotice notice);
    void HideQuestionArea();
    [[nodiscard]] int selected_row() const;

    LibraryScreenIds ids_;
    ProfileFolderModel model_;
    CTransparentListBox* list_ = nullptr;
    FittedLabel* question_ = nullptr;
    int question_pixels_ = 0;
    std::optional<LibraryNotice> notice_;
};

}  // namespace halvex
