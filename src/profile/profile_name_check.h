#pragma once
// The rules a new profile name must pass before the create and rename screens save it: those of
// the name edit (32 characters, no character a file name cannot hold), spaces to underscores, the
// case-sensitive test against the names already in "MyProFile/", the maker word and the empty name.

#include <QString>
#include <QStringList>

namespace halvex {

enum class NamingMode { kCreate, kRename };

enum class NameVerdict { kOk, kExists, kRefused, kEmpty };

enum class NameRefusal {
    kNone,
    kMakerWord,          // "zelvo" in any case: only the maker's profiles carry it
    kRefusedCharacter,   // one of the nine characters the name edit refuses
    kControlCharacter,   // control characters and NUL (a pasted tab or line break)
    kTooLong,            // more than 32 characters
    kNotInCodePage,      // the pad stores names in the language's code page, one byte a character
    kEmptyName,          // rename only; create reports kEmpty
};

struct NameCheckResult {
    NameVerdict verdict = NameVerdict::kOk;
    NameRefusal refusal = NameRefusal::kNone;
    QString name;  // the text with underscores for spaces: the name that would be saved
};

// What the name edit keeps of typed or pasted text.
struct NameInput {
    QString kept;          // without refused and control characters, at most 32 characters
    bool refused = false;  // a refused or control character was dropped (not for the length cut)
};

class ProfileNameCheck {
public:
    [[nodiscard]] static NameInput FilterInput(const QString& text);
    [[nodiscard]] static QString WithUnderscores(const QString& text);
    // existing: the names of the "*.zlvs" files in "MyProFile/". The checks run in the order
    // exists, maker word, characters, empty; the first that fails decides.
    [[nodiscard]] static NameCheckResult Check(const QString& text, const QStringList& existing, NamingMode mode,
                                               int language);
};

}  // namespace halvex
