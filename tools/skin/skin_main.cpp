// halvex-skin: writes the picture set of every language, or review sheets of a written set.
//
//   halvex-skin --list pictures.txt --out res [--stamp FILE] [--threads N]
//   halvex-skin --sheets --res res --out DIR
//   halvex-skin --preview FILE --res res [--language English] [--width 800]
//   halvex-skin --screens DIR --res res [--threads N]
//   halvex-skin --icons DIR --icon-name NAME
#include "app_icon.h"
#include "picture_generator.h"
#include "screen_layouts.h"
#include "translations.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// Width in pixels passed to ComposeMainScreen when writing the --preview image.
constexpr int kPreviewWidth = 800;

// Returns the trimmed, non-empty lines of the file. If the file cannot be opened, *ok is false and
// the list is empty, because the loop tests *ok before reading.
QStringList ReadList(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
  QStringList names;
  QTextStream in(&file);
  while (*ok && !in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (!line.isEmpty()) names << line;
  }
  return names;
}

// Prints each error with the program prefix and returns exit status 1, so callers can write return
// Fail(...).
int Fail(const QStringList& errors) {
  for (const QString& e : errors) std::fprintf(stderr, "halvex-skin: %s\n", qPrintable(e));
  return 1;
}

}  // namespace

// Modes are checked in order: icons, sheets, screens, preview, then full generation. The first one
// set wins and the rest of the options are ignored.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption list(QStringLiteral("list"), "Picture names the screens load.", "file");
  const QCommandLineOption out(QStringLiteral("out"), "Output folder.", "dir");
  const QCommandLineOption stamp(QStringLiteral("stamp"), "File touched after a complete run.", "file");
  const QCommandLineOption threads(QStringLiteral("threads"), "Worker threads (default: all cores).", "n");
  const QCommandLineOption sheets(QStringLiteral("sheets"), "Write contact sheets of a written set.");
  const QCommandLineOption preview(QStringLiteral("preview"), "Write the composed main screen.", "file");
  const QCommandLineOption screens(QStringLiteral("screens"), "Write every screen composed, per language.", "dir");
  const QCommandLineOption res(QStringLiteral("res"), "A written picture set.", "dir");
  const QCommandLineOption language(QStringLiteral("language"), "Language folder of the preview.", "name", "English");
  const QCommandLineOption fonts(QStringLiteral("font-dir"), "Folder holding LiberationSans-*.ttf and DejaVuSans*.ttf.", "dir");
  const QCommandLineOption dejavu(QStringLiteral("dejavu-dir"), "Folder holding DejaVuSans*.ttf.", "dir");
  const QCommandLineOption icons(QStringLiteral("icons"), "Write the program's icon (hicolor tree) below.", "dir");
  const QCommandLineOption icon_name(QStringLiteral("icon-name"), "File name of the icon.", "name");
  parser.addOptions({list, out, stamp, threads, sheets, preview, screens, res, language, fonts, dejavu, icons, icon_name});
  parser.process(app);

  // The icon carries no words: no fonts needed.
  if (parser.isSet(icons)) {
    // The icon mode returns before the fonts are registered.
    if (!parser.isSet(icon_name)) return Fail({"--icons needs --icon-name"});
    const QStringList errors = skin::WriteAppIcons(parser.value(icons), parser.value(icon_name));
    return errors.isEmpty() ? 0 : Fail(errors);
  }

  // --font-dir replaces the built-in Liberation folder. For DejaVu, --dejavu-dir comes first, then
  // --font-dir, then the built-in folder. Example: with only --font-dir /f, all four fonts are
  // read from /f.
  const QString liberation_dir = parser.value(fonts).isEmpty()
      ? QStringLiteral(HALVEX_LIBERATION_DIR) : parser.value(fonts);
  const QString dejavu_dir = parser.value(dejavu).isEmpty()
      ? (parser.value(fonts).isEmpty() ? QStringLiteral(HALVEX_DEJAVU_DIR) : parser.value(fonts))
      : parser.value(dejavu);
  const QStringList font_errors = skin::RegisterFonts(
      {liberation_dir + "/LiberationSans-Regular.ttf", liberation_dir + "/LiberationSans-Bold.ttf",
       dejavu_dir + "/DejaVuSans.ttf", dejavu_dir + "/DejaVuSans-Bold.ttf"});
  // A font that fails to register stops every mode except icons.
  if (!font_errors.isEmpty()) return Fail(font_errors);

  if (parser.isSet(sheets)) {
    if (!parser.isSet(res) || !parser.isSet(out)) return Fail({"--sheets needs --res and --out"});
    const QStringList errors = skin::WriteContactSheets(parser.value(res), parser.value(out));
    return errors.isEmpty() ? 0 : Fail(errors);
  }
  // A non-numeric --threads value gives 0 from toInt and becomes 1. If hardware_concurrency
  // reports 0, the count is also raised to 1.
  const int workers = parser.isSet(threads) ? std::max(1, parser.value(threads).toInt())
                                            : int(std::max(1u, std::thread::hardware_concurrency()));
  if (parser.isSet(screens)) {
    if (!parser.isSet(res)) return Fail({"--screens needs --res"});
    const QStringList errors = skin::WriteScreenCompositions(parser.value(res), parser.value(screens), workers);
    return errors.isEmpty() ? 0 : Fail(errors);
  }
  if (parser.isSet(preview)) {
    const QImage image = skin::ComposeMainScreen(parser.value(res), parser.value(language), kPreviewWidth);
    // A null image and a failed save both end with the same error.
    if (image.isNull() || !image.save(parser.value(preview))) return Fail({"cannot compose the preview"});
    return 0;
  }

  if (!parser.isSet(list) || !parser.isSet(out)) return Fail({"--list and --out are required"});
  bool read = false;
  const QStringList names = ReadList(parser.value(list), &read);
  if (!read) return Fail({"cannot read " + parser.value(list)});
  // Each name in the list must match what the generator produces. Any mismatch stops the run
  // before anything is written.
  if (const QStringList errors = skin::CompareWithList(names); !errors.isEmpty()) return Fail(errors);

  QElapsedTimer timer;
  timer.start();
  // The timer measures only GenerateAll, not font loading or list checks.
  const skin::GenerateReport report = skin::GenerateAll(parser.value(out), workers);
  if (!report.errors.isEmpty()) return Fail(report.errors);
  // Bytes are shown in MiB, for example 3145728 bytes prints as 3.0.
  std::printf("halvex-skin: %d files, %d languages, %.1f MiB in %.2f s on %d threads\n", report.files,
              skin::kLanguageCount, double(report.bytes) / (1024.0 * 1024.0),
              double(timer.elapsed()) / 1000.0, workers);
  // The stamp is written only after a run without errors, and it holds the file count. A failed
  // run leaves any earlier stamp as it was.
  if (parser.isSet(stamp)) {
    QFile file(parser.value(stamp));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail({"cannot write stamp"});
    file.write(QByteArray::number(report.files) + '\n');
  }
  return 0;
}
