/*
 * Lists one profile library folder and acts on its items. ReadFolder turns the folder's "*.zlvs"
 * files into sorted entries, and Refresh keeps them in entries_. Load and AnswerYes take an index
 * into that vector, which is also the row the screen shows. Load passes the file to
 * LoadProfileFile and names the active slot only when that succeeds. AskDelete and AnswerYes share
 * question_shown_, which records whether the delete question is up; AnswerYes clears it whatever
 * the outcome.
 */
#include "profile/profile_folder_model.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace halvex {
namespace {

const QLatin1String kExtension(kProfileFileExtension);

// Case-folded order comes first, and code-point order breaks ties, so "ABC" and "abc" still have a
// fixed order: "ABC" sorts first because 'A' is below 'a'.
bool SortsBefore(const LibraryEntry& a, const LibraryEntry& b) {
    const int folded = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.name < b.name;
}

}  // namespace

ProfileFolderModel::ProfileFolderModel(QString data_folder, ProfileLibrary library)
    : library_(library), folder_path_(LibraryFolderPath(data_folder, library)) {
    Refresh();
}

std::vector<LibraryEntry> ProfileFolderModel::ReadFolder(const QString& folder_path) {
    // Our files always end in ".zlvs" exactly; a case-insensitive match would list "A.ZLVS" under a
    // name whose path is another file. Hidden files are listed: ".x" is a valid profile name.
    const QDir dir(folder_path);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*") + kExtension},
                                                  QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::NoSort);
    std::vector<LibraryEntry> entries;
    entries.reserve(static_cast<std::size_t>(files.size()));
    for (const QFileInfo& file : files) {
        const QString file_name = file.fileName();
        // This is checked again so that chopping kExtension.size() characters always removes
        // exactly ".zlvs".
        if (!file_name.endsWith(kExtension)) continue;
        QString name = file_name.chopped(kExtension.size());
        // Names that fail here, such as the empty name left by a file called ".zlvs", never become
        // entries.
        if (!IsPathSafeProfileName(name)) continue;
        entries.push_back({std::move(name), dir.filePath(file_name)});
    }
    std::sort(entries.begin(), entries.end(), SortsBefore);
    return entries;
}

void ProfileFolderModel::Refresh() { entries_ = ReadFolder(folder_path_); }

QStringList ProfileFolderModel::names() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(entries_.size()));
    for (const auto& entry : entries_) out.append(entry.name);
    return out;
}

bool ProfileFolderModel::ValidIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < entries_.size();
}

LibraryLoadOutcome ProfileFolderModel::Load(int index, ControllerImage& image) const {
    LibraryLoadOutcome outcome;
    // An index out of range returns the default outcome, which is kNoItem.
    if (!ValidIndex(index)) return outcome;
    const LibraryEntry& entry = entries_[static_cast<std::size_t>(index)];
    // A FIFO or device put there since the listing would block or never end; only regular files.
    if (!QFileInfo(entry.file_path).isFile()) {
        outcome.status = LibraryLoadStatus::kNotAFile;
        outcome.message = QStringLiteral("%1 is not a file").arg(entry.file_path);
        return outcome;
    }
    const ProfileFileResult read = LoadProfileFile(image, entry.file_path);
    if (!read.ok()) {
        outcome.status = LibraryLoadStatus::kRefused;
        outcome.file_status = read.status;
        outcome.message = read.message;
        return outcome;
    }
    // The slot takes the listed entry's name, not one read from the file.
    image.SetProfileName(image.active_slot(), entry.name);
    outcome.status = LibraryLoadStatus::kLoaded;
    outcome.name = entry.name;
    outcome.path = entry.file_path;
    return outcome;
}

bool ProfileFolderModel::AskDelete(int selected) {
    question_shown_ = ValidIndex(selected);
    return question_shown_;
}

LibraryDeleteOutcome ProfileFolderModel::AnswerYes(int selected) {
    question_shown_ = false;
    LibraryDeleteOutcome outcome;
    if (!ValidIndex(selected)) return outcome;
    // The screen removes the same row when this entry leaves the list, so the two stay in step.
    const auto at = entries_.begin() + selected;
    const QString& path = at->file_path;
    const QFileInfo file(path);
    // The link test comes first because QFileInfo follows links: a link to a regular file would
    // pass isFile, and its target would be removed. A dangling link would otherwise read as
    // kAlreadyGone.
    if (file.isSymLink()) {
        outcome.status = LibraryDeleteStatus::kNotPlainFile;
        outcome.message = QStringLiteral("%1 is a link, not a profile file").arg(path);
    } else if (!file.exists()) {
        outcome.status = LibraryDeleteStatus::kAlreadyGone;
    } else if (!file.isFile()) {
        outcome.status = LibraryDeleteStatus::kNotPlainFile;
        outcome.message = QStringLiteral("%1 is not a plain file").arg(path);
    } else if (QFile target(path); !target.remove()) {
        outcome.status = LibraryDeleteStatus::kFailed;
        outcome.message = QStringLiteral("cannot delete %1: %2").arg(path, target.errorString());
    } else {
        outcome.status = LibraryDeleteStatus::kDeleted;
    }
    // Only a deleted or already-missing file leaves the list. Links, special files and failed
    // removals stay, so the list still matches the folder.
    if (outcome.removed_from_list()) entries_.erase(at);
    return outcome;
}

}  // namespace halvex
