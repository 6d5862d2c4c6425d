/*
 * Turns the picture tables into image files and checks them. RegisterFonts hands the regular
 * face's family to TextFitter. Render draws one recipe for one language onto a QImage sized by the
 * recipe's kind and collects the texts it fitted and the ones that failed. Encode turns that image
 * into JPEG or PNG bytes. GenerateAll runs render, encode and write over every recipe-and-language
 * job on a pool of threads and removes copies left in the other folder. WriteContactSheets and
 * ComposeMainScreen read the written files back through PictureFile to build previews.
 */
#include "picture_generator.h"

#include "layout_rects.h"
#include "palette.h"
#include "picture_files.h"
#include "translations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "layout/main_layout.h"

namespace skin {
namespace {

// QImage at 72 dpi so that a font's point size equals its pixel size everywhere.
constexpr int kDotsPerMeter72Dpi = 2835;
// Level passed to QImageWriter::setCompression for every PNG.
constexpr int kPngCompression = 60;

// Converts by pointer and length, so the view need not be null-terminated.
QString Name(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }

// Only the extension picks the format: any name not ending in ".jpg" is encoded as PNG.
bool IsJpeg(std::string_view name) { return name.ends_with(".jpg"); }

QString Folder(int language) { return Name(kLanguageFolders[std::size_t(language)]); }

}  // namespace

// Each of the four files is checked in turn, and a failure does not stop the loop, so one call
// reports every problem. The family comes only from the first family registered for sans_regular.
// SetFamily is called only when no file failed. If the regular face yields no family, the error is
// logged and SetFamily still receives the empty string.
QStringList RegisterFonts(const FontFiles& files) {
  QStringList errors;
  QString family;
  for (const QString& path : {files.sans_regular, files.sans_bold, files.private_face, files.private_bold}) {
    if (!QFileInfo::exists(path)) {
      errors << QStringLiteral("font file missing: %1 (install fonts-liberation2 and fonts-dejavu-core)").arg(path);
      continue;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
      errors << QStringLiteral("font file not usable: %1").arg(path);
      continue;
    }
    if (path == files.sans_regular) family = QFontDatabase::applicationFontFamilies(id).value(0);
  }
  if (errors.isEmpty()) {
    if (family.isEmpty()) errors << QStringLiteral("no family in %1").arg(files.sans_regular);
    TextFitter::SetFamily(family);
  }
  return errors;
}

// Reports rows drawn twice, names with upper-case letters, and the difference of the two name sets
// both ways. The list is collapsed into a set, so a name repeated in the list itself is not
// reported.
QStringList CompareWithList(const QStringList& list) {
  QStringList errors;
  std::set<QString> drawn;
  for (const PictureRecipe& recipe : AllPictures()) {
    const QString name = Name(recipe.name);
    // insert returns false in .second when the name is already in the set, which marks a second
    // row with the same name.
    if (!drawn.insert(name).second) errors << QStringLiteral("drawn twice: %1").arg(name);
    // Compares the name with its lower-cased copy, so "main/Save.png" is reported while
    // "main/save.png" is not.
    if (name != name.toLower()) errors << QStringLiteral("not lower case: %1").arg(name);
  }
  const std::set<QString> listed(list.begin(), list.end());
  for (const QString& name : listed)
    if (!drawn.contains(name)) errors << QStringLiteral("listed but not drawn: %1").arg(name);
  for (const QString& name : drawn)
    if (!listed.contains(name)) errors << QStringLiteral("drawn but not listed: %1").arg(name);
  return errors;
}

// PictureSize gives the canvas size. Kinds with alpha start fully transparent, and the others
// start filled with kWindowBottom, so pixels a recipe leaves untouched have a defined colour. The
// context is marked language-neutral exactly when the recipe lists no keys, so such a recipe that
// translates text aborts the run.
RenderResult Render(const PictureRecipe& recipe, int language) {
  const QSize size = PictureSize(recipe.kind, recipe.control);
  QImage image(size, HasAlpha(recipe.kind) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter72Dpi);
  image.setDotsPerMeterY(kDotsPerMeter72Dpi);
  image.fill(HasAlpha(recipe.kind) ? QColor(Qt::transparent) : kWindowBottom);
  const RenderContext ctx(recipe.name, language, size, recipe.control, recipe.keys.empty());
  {
    // The painter lives only in this block, so painting has ended before the image is converted
    // and returned.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    recipe.draw(painter, ctx);
  }
  // Drawing happens in premultiplied ARGB, and the returned image is converted to straight ARGB32.
  if (HasAlpha(recipe.kind)) image = image.convertToFormat(QImage::Format_ARGB32);
  // Failures and fitted texts are copied out of ctx, which ends with this function.
  return {image, ctx.failures(), ctx.fitted()};
}

// Encodes into an in-memory buffer, so a file is only ever written with complete bytes. On a write
// failure it returns an empty array, which GenerateAll reports as "cannot encode".
QByteArray Encode(const PictureRecipe& recipe, const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, IsJpeg(recipe.name) ? "jpeg" : "png");
  if (IsJpeg(recipe.name)) {
    writer.setQuality(kJpegQuality);
    writer.setOptimizedWrite(true);
  } else {
    writer.setCompression(kPngCompression);  // 0..100, higher is smaller
  }
  if (!writer.write(image)) return {};
  return bytes;
}

// Turns every recipe into jobs. A recipe without keys becomes one job with language -1, and every
// other recipe becomes one job per language. The calling thread plus threads-1 more threads share
// the jobs; with threads of 1 or less, the caller does all of them. Each job's errors are gathered
// locally and merged under a mutex. The final sort keeps the report order independent of thread
// timing.
GenerateReport GenerateAll(const QString& out_dir, int threads) {
  struct Job {
    const PictureRecipe* recipe;
    int language;  // -1: language-neutral, rendered once and written to the shared folder
  };
  std::vector<Job> jobs;
  for (const PictureRecipe& recipe : AllPictures()) {
    if (recipe.keys.empty()) {
      // -1 marks the neutral job. It is rendered with language 0 and written to the shared folder.
      jobs.push_back({&recipe, -1});
      continue;
    }
    for (int language = 0; language < kLanguageCount; ++language) jobs.push_back({&recipe, language});
  }
  // Full-window pictures first so the slow ones do not end up last on one thread.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    // The sort is by canvas width, largest first. Because it is stable, equal widths keep table
    // order. For example, all 1280-wide backgrounds keep their table order and come before the
    // 576- and 483-wide help cards.
    return PictureSize(a.recipe->kind, a.recipe->control).width() > PictureSize(b.recipe->kind, b.recipe->control).width();
  });

  GenerateReport report;
  std::mutex report_mutex;
  std::atomic<std::size_t> next{0};
  // mkpath creates any missing folders. QSaveFile writes to a temporary file and replaces the
  // target only on commit, so a failed open, short write or failed commit returns false and leaves
  // an earlier file untouched.
  auto write = [&](const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
      return false;
    return true;
  };
  // A picture lives either in Common/ or in the language folders, never both: a copy left from an
  // earlier run in the other place is removed, so the loader's fallback cannot pick a stale one.
  auto remove_stale = [&](const QString& path, QStringList& errors) {
    // A file that is not there is fine; only a removal that fails is an error.
    if (QFileInfo::exists(path) && !QFile::remove(path)) errors << QStringLiteral("cannot remove %1").arg(path);
  };
  auto worker = [&] {
    // next++ is atomic, so each thread claims the next unclaimed index. No job runs twice, and
    // every thread stops once the index passes the end.
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const Job& job = jobs[i];
      const bool neutral = job.language < 0;
      const QString name = Name(job.recipe->name);
      // max maps -1 to 0, so the context's language stays a valid folder index even for neutral
      // jobs.
      const RenderResult result = Render(*job.recipe, std::max(job.language, 0));
      const QByteArray bytes = Encode(*job.recipe, result.image);
      QStringList errors = result.failures;
      int written = 0;
      // On an encode failure nothing is written and written stays 0, but the stale-copy removal
      // below still runs.
      if (bytes.isEmpty()) {
        errors << QStringLiteral("cannot encode %1").arg(name);
      } else {
        // Neutral pictures go to the shared folder, and worded ones go to their language folder.
        const QString path = out_dir + QLatin1Char('/') + WrittenFolder(neutral, job.language) + QLatin1Char('/') + name;
        if (write(path, bytes)) ++written;
        else errors << QStringLiteral("cannot write %1").arg(path);
      }
      // A neutral picture clears its name from every language folder. A worded picture clears the
      // single shared copy, and only its language-0 job does so, so each shared path is removed
      // once.
      if (neutral) {
        for (int language = 0; language < kLanguageCount; ++language)
          remove_stale(out_dir + QLatin1Char('/') + Folder(language) + QLatin1Char('/') + name, errors);
      } else if (job.language == 0) {
        remove_stale(out_dir + QLatin1Char('/') + WrittenFolder(true, 0) + QLatin1Char('/') + name, errors);
      }
      // The lock is held only while merging into the shared report.
      const std::lock_guard lock(report_mutex);
      report.files += written;
      // written is 0 or 1, so bytes count only for a file that was actually written.
      report.bytes += qint64(written) * bytes.size();
      report.errors << errors;
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread also works through the queue below.
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  // Sorts the merged errors alphabetically, removing any dependence on thread order.
  report.errors.sort();
  return report;
}

namespace {

// Sheet grid: 6 columns of 300-px cells. Each row is a 190-px thumbnail area, a 26-px label and a
// 14-px gap, and a 60-px header sits above the first row.
constexpr int kSheetColumns = 6;
constexpr int kSheetCell = 300;
constexpr int kSheetThumbHeight = 190;
constexpr int kSheetLabel = 26;

// Backdrop drawn under each thumbnail so transparent areas stay visible. The 8-px squares
// alternate by the parity of (x + y) / 8: the square at (0, 0) gets the lighter grey and the one
// at (8, 0) the darker.
QImage Checkerboard(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  constexpr int kSquare = 8;
  for (int y = 0; y < size.height(); y += kSquare)
    for (int x = 0; x < size.width(); x += kSquare)
      p.fillRect(x, y, kSquare, kSquare, ((x + y) / kSquare) % 2 ? QColor(58, 58, 64) : QColor(74, 74, 80));
  return image;
}

}  // namespace

// Writes one sheet per language with every table row at its table position. Each picture is loaded
// through the fallback, so neutral pictures are found in the shared folder. For 100 rows there are
// 17 rows of cells and the sheet is 1800 × (17 × 230 + 60) = 1800 × 3970.
QStringList WriteContactSheets(const QString& res_dir, const QString& out_dir) {
  QStringList errors;
  const PictureTable& all = AllPictures();
  // Rounds up, so a partly filled last row still gets space.
  const int rows = int((all.size() + kSheetColumns - 1) / kSheetColumns);
  QDir().mkpath(out_dir);
  for (int language = 0; language < kLanguageCount; ++language) {
    QImage sheet(kSheetColumns * kSheetCell, rows * (kSheetThumbHeight + kSheetLabel + 14) + 60,
                 QImage::Format_RGB32);
    sheet.fill(QColor(20, 22, 26));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(TextFitter::MakeFont(22, true));
    p.setPen(kTextPrimary);
    p.drawText(QRect(16, 10, sheet.width() - 32, 40), Qt::AlignVCenter,
               QStringLiteral("Halvex picture set — %1 — %2 pictures").arg(Folder(language)).arg(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) {
      const QString name = Name(all[i].name);
      // Loaded through the fallback path; a null image means the file exists in neither folder or
      // cannot be read.
      const QImage picture(PictureFile(res_dir, language, name));
      if (picture.isNull()) {
        errors << QStringLiteral("missing %1/%2").arg(Folder(language), name);
        continue;
      }
      // The position comes from the table index, so a missing picture leaves its cell empty rather
      // than shifting the others.
      const int col = int(i) % kSheetColumns;
      const int row = int(i) / kSheetColumns;
      const QRect cell(col * kSheetCell + 6, 60 + row * (kSheetThumbHeight + kSheetLabel + 14),
                       kSheetCell - 12, kSheetThumbHeight);
      // Scales to fit the 288 × 190 cell while keeping the aspect ratio. A picture no larger than
      // half the cell each way, such as the 34 × 18 info strip, is drawn at exactly twice its size
      // (68 × 36) instead.
      QSize fit = picture.size().scaled(cell.size(), Qt::KeepAspectRatio);
      if (picture.width() <= cell.width() / 2 && picture.height() <= cell.height() / 2)
        fit = picture.size() * 2;  // small pictures shown at twice their size
      // Centres the target rectangle in the cell.
      const QRect target(cell.center().x() - fit.width() / 2, cell.center().y() - fit.height() / 2,
                         fit.width(), fit.height());
      // The checkerboard is drawn into the same rectangle first, so it shows through the picture's
      // alpha.
      p.drawImage(target, Checkerboard(target.size()));
      p.drawImage(target, picture);
      p.setFont(TextFitter::MakeFont(12, false));
      p.setPen(kTextSecondary);
      p.drawText(QRect(cell.left(), cell.bottom() + 2, cell.width(), kSheetLabel),
                 Qt::AlignHCenter | Qt::AlignTop,
                 QStringLiteral("%1  %2×%3").arg(name).arg(picture.width()).arg(picture.height()));
    }
    p.end();
    // The file name uses the language folder in lower case, e.g. "sheet-<folder>.png".
    const QString path = out_dir + QStringLiteral("/sheet-%1.png").arg(Folder(language).toLower());
    if (!sheet.save(path)) errors << QStringLiteral("cannot write %1").arg(path);
  }
  return errors;
}

// Recreates the main screen from the written files. It loads the background from the given
// language folder, falling back to the shared folder. It then draws each normal control's two-part
// strip into the control's layout rectangle, prints a sample profile name, and scales the result.
// It returns a null image when the background is missing and skips any strip that cannot be
// loaded.
QImage ComposeMainScreen(const QString& res_dir, const QString& language, int width) {
  QImage screen(PictureFile(res_dir, language, QStringLiteral("main/nsbackg.jpg")));
  if (screen.isNull()) return {};
  screen = screen.convertToFormat(QImage::Format_RGB32);
  QPainter p(&screen);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Slot 1, My profiles and some switches lit.
  namespace main_layout = halvex::layout::main_screen;
  // Controls listed here show the right (lit) half of their strip, and all others show the left
  // half.
  constexpr int kLit[] = {halvex::IDC_MY_PROFILES, halvex::IDC_SLOT_1, halvex::IDC_SHORTCUTS_ON,
                          halvex::IDC_MACRO_OFF, halvex::IDC_LIGHTING_ON, halvex::IDC_VIBRATION_ON};
  // Only the first kNormalCount rows of kControls are drawn.
  for (std::size_t i = 0; i < main_layout::kNormalCount; ++i) {
    const halvex::layout::Row& item = main_layout::kControls[i];
    const QImage strip(PictureFile(res_dir, language, FileName(item.picture)));
    if (strip.isNull()) continue;
    const bool lit = std::find(std::begin(kLit), std::end(kLit), item.id) != std::end(kLit);
    // The left part is width / 2 and the right part takes the rest, so for an odd width such as
    // 251 the halves are 125 and 126.
    const int half = strip.width() / 2;
    const QRect source = lit ? QRect(half, 0, strip.width() - half, strip.height()) : QRect(0, 0, half, strip.height());
    // drawImage stretches the chosen half into the control's rectangle.
    p.drawImage(Rect(item), strip, source);
  }
  const halvex::layout::Rect& text = main_layout::kProfileNameText;
  p.setFont(TextFitter::MakeFont(20, true));
  p.setPen(Qt::white);
  p.drawText(QRect(text.x, text.y, text.w, text.h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Default0"));
  p.end();
  // scaledToWidth keeps the aspect ratio, so a 1280 × 720 screen at width 640 becomes 640 × 360.
  return screen.scaledToWidth(width, Qt::SmoothTransformation);
}

}  // namespace skin
