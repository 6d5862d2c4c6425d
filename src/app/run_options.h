#pragma once
// The command line of `halvex`: --simulate[=STATE] (the simulated pad instead of the real one,
// its memory kept in STATE between runs), --measure-startup, --language N (read by LoadLanguage)
// and --help.

#include <QString>
#include <QStringList>

namespace halvex {

struct RunOptions {
    bool simulate = false;
    QString state_path;          // empty: the simulated pad keeps its memory for this run only
    bool measure_startup = false;
    bool help = false;
    QString error;               // set for an option this program does not know
};

// arguments as QCoreApplication::arguments() gives them (program name first).
[[nodiscard]] RunOptions ParseRunOptions(const QStringList& arguments);

[[nodiscard]] QString RunUsage();

}  // namespace halvex
