#pragma once
// One profile library as its screen shows it: the sorted "*.zlvs" files of "MyProFile/" or
// "Zelvoprofile/", loading an item into the active slot, and deleting an item after the question.
// The model never writes a profile file and changes the image only through a successful load.

#include <vector>

#include <QString>

#include "profile/controller_image.h"
#include "profile/library_paths.h"
#include "profile/profile_file.h"

namespace halvex {

struct LibraryEntry {
    QString name;       // the file name without its last ".zlvs": "a.zlvs.zlvs" is "a.zlvs"
    QString file_path;  // the listed file itself
};

enum class LibraryLoadStatus {
    kLoaded,
    kNoItem,     // no item at that index
    kNotAFile,   // the item is no longer a regular file (gone, or a directory, FIFO, device)
    kRefused,    // the loader refused the file; see file_status
};

struct LibraryLoadOutcome {
    LibraryLoadStatus status = LibraryLoadStatus::kNoItem;
    ProfileFileStatus file_status = ProfileFileStatus::kOk;
    QString message;  // why a load did not happen
    QString name;     // after a load: the active slot's name, current_profile_name and caption
    QString path;     // after a load: current_profile_path

    [[nodiscard]] bool loaded() const { return status == LibraryLoadStatus::kLoaded; }
};

enum class LibraryDeleteStatus {
    kDeleted,
    kAlreadyGone,    // nothing was there any more; the item leaves the list all the same
    kNoItem,
    kNotPlainFile,   // a symlink, directory or special file: never deleted
    kFailed,         // the file system refused; the item stays
};

struct LibraryDeleteOutcome {
    LibraryDeleteStatus status = LibraryDeleteStatus::kNoItem;
    QString message;

    [[nodiscard]] bool removed_from_list() const {
        return status == LibraryDeleteStatus::kDeleted || status == LibraryDeleteStatus::kAlreadyGone;
    }
};

class ProfileFolderModel {
public:
    ProfileFolderModel(QString data_folder, ProfileLibrary library);

    // The folder's profiles, sorted without regard to case (ties in code-point order). A missing
    // folder lists nothing. Files whose name could not be a profile name (empty, separators, control
    // characters) are left out, so they can be neither loaded nor deleted from here.
    [[nodiscard]] static std::vector<LibraryEntry> ReadFolder(const QString& folder_path);

    // Reads the folder again.
    void Refresh();

    [[nodiscard]] ProfileLibrary library() const { return library_; }
    [[nodiscard]] const QString& folder_path() const { return folder_path_; }
    [[nodiscard]] const std::vector<LibraryEntry>& entries() const { return entries_; }
    [[nodiscard]] QStringList names() const;

    // Double-click: reads the item into the active slot through the profile-file loader. Only a
    // successful load names the slot; a refused file leaves the image, name and path as they were.
    // The caller takes outcome.name and outcome.path into the main screen and closes the screen.
    [[nodiscard]] LibraryLoadOutcome Load(int index, ControllerImage& image) const;

    // Delete key: shows the question when an item is selected; true when it is shown.
    bool AskDelete(int selected);
    // "Yes": deletes the selected item's file and hides the question. The active slot is never
    // touched, even when it was loaded from that file.
    [[nodiscard]] LibraryDeleteOutcome AnswerYes(int selected);
    // "No": hides the question.
    void AnswerNo() { question_shown_ = false; }
    [[nodiscard]] bool delete_question_shown() const { return question_shown_; }

private:
    [[nodiscard]] bool ValidIndex(int index) const;

    ProfileLibrary library_;
    QString folder_path_;
    std::vector<LibraryEntry> entries_;
    bool question_shown_ = false;
};

}  // namespace halvex
