#include "app/run_options.h"

#include "l10n/language.h"

namespace halvex {

RunOptions ParseRunOptions(const QStringList& arguments)
{
    RunOptions options;
    const QString language = QString::fromLatin1(kLanguageOption);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--simulate") {
            options.simulate = true;
        } else if (a.startsWith(u"--simulate=")) {
            options.simulate = true;
            options.state_path = a.mid(QStringLiteral("--simulate=").size());
        } else if (a == u"--measure-startup") {
            options.measure_startup = true;
        } else if (a == u"--help" || a == u"-h") {
            options.help = true;
        } else if (a == language) {
            ++i;  // its value
        } else if (!a.startsWith(language + u'=')) {
            options.error = QStringLiteral("unknown option: %1").arg(a);
            return options;
        }
    }
    return options;
}

QString RunUsage()
{
    return QStringLiteral(
        "Usage: halvex [--simulate[=STATE]] [--language N] [--measure-startup]\n"
        "  --simulate[=STATE]  use a simulated pad (with a virtual pad window) instead of the real one;\n"
        "                      STATE keeps its memory between runs (HALVEX_SIM_FAULTS and\n"
        "                      HALVEX_SIM_TRACE apply)\n"
        "  --language N        user-interface language 0..10 (0 English ... 10 Slovak)\n"
        "  --measure-startup   print the time to the first painted window and the resident memory,\n"
        "                      then quit\n");
}

}  // namespace halvex
