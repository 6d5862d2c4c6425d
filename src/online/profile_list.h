#pragma once
// The maker's list of published profiles: a plain text file on its server, one profile name per
// line, in the single-byte code page of the user's language. Each name becomes a remote path and a
// local file name, so names that could reach outside the profile folder are refused: they are
// listed (the user sees what the server offers) but never downloaded.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include "profile/ansi_code_page.h"
#include "profile/controller_image.h"

namespace halvex::online {

inline constexpr std::string_view kProfileServerFolder = "/HX300/Profiles_HX300_ES/";
inline constexpr std::string_view kProfileListPath = "/HX300/Profiles_HX300_ES/profiles.zlvs";
inline constexpr std::string_view kProfileExtension = ".zlvs";
// A list far beyond any real one is refused rather than held in memory.
inline constexpr std::size_t kMaxProfileListSize = 256 * 1024;
// A name longer than a profile name can be is no profile of ours.
inline constexpr std::size_t kMaxServerNameLength = kProfileNameSize;

enum class NameRefusal {
    kNone,
    kSeparator,         // '/' or '\'
    kParentFolder,      // ".."
    kControlCharacter,  // also a carriage return inside the line, or a NUL byte
    kTooLong,
    kHidden,            // a leading '.' would make a hidden file the library never lists
};

struct ProfileListEntry {
    QByteArray raw;  // the line's bytes: the remote file is raw + ".zlvs"
    QString name;    // raw decoded in the code page: the name shown and the local file's name
    NameRefusal refusal = NameRefusal::kNone;

    [[nodiscard]] bool downloadable() const { return refusal == NameRefusal::kNone; }
    bool operator==(const ProfileListEntry&) const = default;
};

// Why a server name may not become a file name, or kNone.
[[nodiscard]] NameRefusal CheckServerName(const QByteArray& raw);
[[nodiscard]] std::string_view RefusalText(NameRefusal refusal);

// One entry per line in file order. A line ends at a line feed, a carriage return before it (or
// at the end of the file) is dropped, and empty lines are skipped: an empty name would only name
// the hidden file ".zlvs".
[[nodiscard]] std::vector<ProfileListEntry> ParseProfileList(const QByteArray& bytes, const AnsiCodePage& code_page);

// "/HX300/Profiles_HX300_ES/" + raw + ".zlvs".
[[nodiscard]] std::string RemoteProfilePath(const QByteArray& raw);
// folder / (name + ".zlvs") for a downloadable entry; nothing for a refused one.
[[nodiscard]] std::optional<std::filesystem::path> LocalProfilePath(const std::filesystem::path& folder,
                                                                    const ProfileListEntry& entry);

}  // namespace halvex::online
