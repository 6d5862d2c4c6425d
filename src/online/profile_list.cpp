/*
 * Turns the downloaded list bytes into entries and checks each name twice: CheckServerName on the
 * raw bytes, and IsSafeProfileName on the name decoded in the code page. Refused entries are kept
 * with their reason so they can be shown. LocalProfilePath repeats both checks and gives no path
 * for a refused entry, and the download worker fetches only entries it gives a path.
 */
#include "online/profile_list.h"

#include <QFile>

#include <span>

#include "profile/profile_file.h"

namespace halvex::online {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

// Views the bytes as unsigned, so a byte of 0x80 or above compares as large; as a signed char it
// would fall below kFirstPrintable.
std::span<const uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// The checks run in this order and the first hit is the reason, so "../a" is kSeparator, not
// kParentFolder. Bytes of 0x80 and above pass here and are judged only after decoding.
NameRefusal CheckServerName(const QByteArray& raw) {
    for (const uint8_t b : Bytes(raw)) {
        if (b < kFirstPrintable || b == kDelete) return NameRefusal::kControlCharacter;
    }
    if (raw.contains('/') || raw.contains('\\')) return NameRefusal::kSeparator;
    if (raw.contains("..")) return NameRefusal::kParentFolder;
    if (static_cast<std::size_t>(raw.size()) > kMaxServerNameLength) return NameRefusal::kTooLong;
    if (raw.startsWith('.')) return NameRefusal::kHidden;
    return NameRefusal::kNone;
}

std::string_view RefusalText(NameRefusal refusal) {
    switch (refusal) {
        case NameRefusal::kNone: return "allowed";
        case NameRefusal::kSeparator: return "contains a folder separator";
        case NameRefusal::kParentFolder: return "contains \"..\"";
        case NameRefusal::kControlCharacter: return "contains a control character";
        case NameRefusal::kTooLong: return "longer than a profile name (32 characters)";
        case NameRefusal::kHidden: return "starts with '.'";
    }
    // Reached only for a value outside the enumerators.
    return "refused";
}

std::vector<ProfileListEntry> ParseProfileList(const QByteArray& bytes, const AnsiCodePage& code_page) {
    std::vector<ProfileListEntry> entries;
    qsizetype start = 0;
    // Trace of "a\r\nb": the first line ends at index 2 and is chopped to "a"; the second has no
    // line feed and runs to the end. A final line feed ends the loop without adding an empty
    // entry.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf(kLineFeed, start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0) end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith(kCarriageReturn)) line.chop(1);
        start = next;
        if (line.isEmpty()) continue;
        ProfileListEntry entry;
        entry.refusal = CheckServerName(line);
        entry.name = code_page.Decode(Bytes(line));
        // A byte the code page leaves undefined decodes to a C1 control character.
        if (entry.refusal == NameRefusal::kNone && !IsSafeProfileName(entry.name)) {
            entry.refusal = NameRefusal::kControlCharacter;
        }
        // Moved last, because CheckServerName and Decode above still read line.
        entry.raw = std::move(line);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Adds no check of its own; the download worker reaches it only for entries that LocalProfilePath
// accepted.
std::string RemoteProfilePath(const QByteArray& raw) {
    return std::string(kProfileServerFolder) + raw.toStdString() + std::string(kProfileExtension);
}

std::optional<std::filesystem::path> LocalProfilePath(const std::filesystem::path& folder,
                                                      const ProfileListEntry& entry) {
    // The decoded name is checked too: it is what becomes the file name.
    if (!entry.downloadable() || CheckServerName(entry.raw) != NameRefusal::kNone || !IsSafeProfileName(entry.name)) {
        return std::nullopt;
    }
    // QFile::encodeName converts the decoded name to the file system's local 8-bit encoding.
    const QByteArray file = QFile::encodeName(entry.name + QLatin1String(kProfileExtension.data(), kProfileExtension.size()));
    return folder / std::filesystem::path(file.toStdString());
}

}  // namespace halvex::online
