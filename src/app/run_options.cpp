/*
 * Turns the command line into RunOptions with QCommandLineParser and gives the usage and version
 * texts. Qt's own options are declared so that they pass without an error, and a bare --simulate
 * is rewritten before parsing. The first mistake found is kept as the error, while the other
 * fields are still filled.
 */
#include "app/run_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "config/build_constants.h"
#include "config/build_info.h"
#include "l10n/language.h"

namespace halvex {

static_assert(build::kAppTitle.ends_with(build::kVersion), "the window title carries the project's version");

namespace {

constexpr char kSimulate[] = "--simulate";

// Options QGuiApplication and QApplication take themselves, with whether they carry a value.
struct QtOption {
    const char* name;
    bool has_value;
};
// Declared only so the parser accepts them; their values never reach RunOptions.
constexpr QtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"session", true},
    {"display", true},    {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"reverse", false},   {"widgetcount", false},       {"nograb", false},       {"dograb", false},
};

}  // namespace

RunOptions ParseRunOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform offscreen" is one option, as Qt reads it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // --simulate takes an optional value; a bare --simulate is read as --simulate= below.
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(), QStringLiteral("STATE"));
    // The option name is kLanguageOption without its two leading dashes.
    const QCommandLineOption language(QString::fromLatin1(kLanguageOption).mid(2), QString(), QStringLiteral("N"));
    const QCommandLineOption data_folder(QStringLiteral("data-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption measure(QStringLiteral("measure-startup"));
    parser.addOptions({help, version, simulate, language, data_folder, measure});
    for (const QtOption& qt : kQtOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(qt.name), QString(),
                                            qt.has_value ? QStringLiteral("value") : QString()));
    }

    QStringList words = arguments;
    // The parser takes the first word as the program name, so an empty list gets one before
    // parsing.
    if (words.isEmpty()) words << QStringLiteral("halvex");
    // Starts at 1 to skip the program name and stops at "--", after which words are positional and
    // must stay as written.
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (words[i] == QLatin1String("--")) break;
        // The parser has no optional values, so a bare --simulate would take the next word as
        // STATE; as "--simulate=" it is set with an empty state_path. "--simulate=x" and
        // "--simulate x" are left alone.
        if (words[i] == QLatin1String(kSimulate)) words[i] += u'=';
    }

    RunOptions options;
    const bool parsed = parser.parse(words);
    // --help and --version answer even beside a mistake elsewhere on the line.
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    // Only one error is kept: a parse failure first, then a stray positional word (only the first
    // is named), then an empty --data-folder.
    if (!parsed) {
        options.error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
    } else if (parser.isSet(data_folder) && parser.value(data_folder).isEmpty()) {
        options.error = QStringLiteral("--data-folder needs a folder");
    }
    // These are filled even when error is set.
    options.simulate = parser.isSet(simulate);
    options.state_path = parser.value(simulate);
    options.measure_startup = parser.isSet(measure);
    options.data_folder = parser.value(data_folder);
    return options;
}

QString RunUsage()
{
    return QStringLiteral(
        "Usage: halvex [--simulate[=STATE]] [--language N] [--data-folder DIR] [--measure-startup]\n"
        "  --simulate[=STATE]  use a simulated pad (with a virtual pad window) instead of the real one;\n"
        "                      STATE keeps its memory between runs (HALVEX_SIM_FAULTS and\n"
        "                      HALVEX_SIM_TRACE apply)\n"
        "  --language N        user-interface language 0..10 (0 English ... 10 Slovak)\n"
        "  --data-folder DIR   keep the profile folders in DIR (default: the program's folder for a\n"
        "                      portable copy, otherwise $XDG_DATA_HOME/halvex or ~/.local/share/halvex)\n"
        "  --measure-startup   print the time to the first painted window and the resident memory,\n"
        "                      then quit\n"
        "  -h, --help          print this help\n"
        "  -v, --version       print the version\n");
}

QString RunVersion()
{
    // Built from the version's data and explicit size, since a string_view need not end in a null.
    return QStringLiteral("halvex %1\n").arg(QString::fromUtf8(build::kVersion.data(), qsizetype(build::kVersion.size())));
}

}  // namespace halvex
