#pragma once
// The command line of `halvex`, read before any window system is touched so that --help,
// --version and usage errors work without a display: --simulate[=STATE] (the simulated pad
// instead of the real one, its memory kept in STATE between runs), --language N (read by
// LoadLanguage), --data-folder DIR, --measure-startup, --help and --version. Qt's own options
// (-platform NAME, -style NAME ...) are accepted and left to Qt.

#include <QString>
#include <QStringList>

namespace halvex {

struct RunOptions {
    bool simulate = false;
    QString state_path;          // empty: the simulated pad keeps its memory for this run only
    bool measure_startup = false;
    QString data_folder;         // --data-folder as given; empty: the usual rule
    bool help = false;
    bool version = false;
    QString error;               // a usage error: unknown option, missing value, stray argument
};

// arguments with the program name first, as argv gives them.
[[nodiscard]] RunOptions ParseRunOptions(const QStringList& arguments);

[[nodiscard]] QString RunUsage();

// "halvex 1.63"
[[nodiscard]] QString RunVersion();

}  // namespace halvex
