/*
 * Builds full-window preview images of each screen state from the skin's pictures and writes them
 * out for review. Layouts returns, for one language, a list of named states; each has a
 * background, overlay pictures, and items placed by the shared layout tables. Composer visits each
 * item and draws it with pictures loaded from the resource folder, and it records any picture that
 * fails to load. ComposeScreen renders one state and returns an empty image when the language or
 * state is unknown or any picture is missing. WriteScreenCompositions renders every state of every
 * language to PNG files, spreads the languages over threads, and returns the sorted list of
 * errors.
 */
#include "screen_layouts.h"

#include "layout_rects.h"
#include "palette.h"
#include "picture_files.h"
#include "picture_recipe.h"
#include "text_fitter.h"
#include "translations.h"

#include "layout/curve_layout.h"
#include "layout/download_layout.h"
#include "layout/firmware_layout.h"
#include "layout/general_layout.h"
#include "layout/library_layout.h"
#include "layout/macro_layout.h"
#include "layout/main_layout.h"
#include "layout/mapping_layout.h"
#include "layout/naming_layout.h"
#include "layout/startup_layout.h"
#include "layout/tab_strip_layout.h"
#include "layout/triggers_layout.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <atomic>
#include <mutex>
#include <span>
#include <thread>
#include <variant>
#include <vector>

namespace skin {
namespace {

namespace l = halvex::layout;
using l::Row;

// A picture (or one part of a strip) stretched over a control rectangle.
struct Pic {
  QString name;
  QRect rect;
  // For strips, the part index is cut by PartOf according to the picture's kind in Kinds.
  int part = 0;  // 0 = first part; single pictures have one part
};

// A one-thumb slider: channel over the rectangle, thumb at a fraction of the track.
struct Slider {
  QString channel;
  QString thumb;
  QRect rect;
  // true moves the thumb along the height at its own picture height; false moves a square thumb
  // along the width.
  bool vertical;
  // The thumb offset is at × (track length − thumb length), rounded.
  double at;  // 0 = start of the track (top or left), 1 = end
};

// The trigger range slider: channel, dead-zone fill outside the thumbs, two thumbs.
struct RangeSlider {
  QString channel;
  QString fill;
  QString thumb;
  QRect rect;
  // low and high are 0..1 fractions of the free travel for the left and right thumbs; the fill is
  // drawn only outside them.
  double low;
  double high;
};

// Text the program draws itself (names, numbers, in-code language texts).
struct Label {
  QRect rect;
  QString text;
  int px;
  bool bold;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  QColor colour = Qt::white;
};

// Sequence display of the macro screen: two-half background and N cells.
struct Cells {
  QString background;
  QRect rect;
  // The rectangle is split into count equal columns. Pictures beyond count are not drawn.
  int count;
  bool selected;
  // One picture name per column, from the left; fewer names than count leave the remaining columns
  // empty.
  std::vector<const char*> cells;
};

// Owner-drawn list: rows of white text with a black shadow, optional tick marks.
struct List {
  QRect rect;
  // Row pitch in pixels; row i starts i × item_height below the top of rect.
  int item_height;
  QStringList items;
  // Index of the row drawn in the highlight colour; with marks it also gets the "on" tick.
  int selected;
  // Adds a tick picture before each row and switches to the smaller 20 px font.
  bool marks;
};

// Platform controls the screens use as they are: edit field, progress bar.
struct Edit {
  QRect rect;
  QString text;
};
struct Progress {
  QRect rect;
  // Filled fraction from 0 to 1, multiplied by the rectangle width.
  double done;
};
// Screen drawing of the curve editor: plot and dead-zone circles.
struct CurvePlot {};
// Drop-down with a two-half frame and an item picture.
struct ArrowCombo {
  QString frame;
  // Picture name drawn at its own size over the left of the frame; only the left half of the
  // picture is used.
  const char* item;
  QRect rect;
};
// Three-part combo with its current text.
struct TextCombo {
  QString picture;
  QRect rect;
  // Part of the three-part picture; part 0 also draws the text in the disabled colour.
  int part;
  QString text;
};

using Item = std::variant<Pic, Slider, RangeSlider, Label, Cells, List, Edit, Progress, CurvePlot,
                          ArrowCombo, TextCombo>;

// One named screen state. Compose paints the background and each overlay stretched to the whole
// window, then the items in list order, so later items cover earlier ones.
struct Layout {
  const char* state;
  QString background;
  std::vector<QString> overlays;
  std::vector<Item> items;
};

// The row's picture at its rectangle.
Pic Place(std::span<const Row> table, int id, int part = 0) {
  // The id must be in the table: the search result is used without a check, so a missing id reads
  // past the end.
  const Row& row = *std::find_if(table.begin(), table.end(), [id](const Row& r) { return r.id == id; });
  return {FileName(row.picture), Rect(row), part};
}
// A row's rectangle, for what the program draws there itself.
QRect RectOf(std::span<const Row> table, int id) {
  // Same lookup as Place, with the same rule that the id must be present.
  return Rect(*std::find_if(table.begin(), table.end(), [id](const Row& r) { return r.id == id; }));
}

// The texts the program chooses in code by language, as the screens show them.
struct CodeTexts {
  // Confirmation text and its pixel size for the delete prompt; LibraryItems uses them.
  const char* confirm;
  int confirm_px;
  const char* wait;
  int wait_px;
  const char* notice;
  const char* low;
  const char* high;
};
// One row per language, indexed by the same language number as kLanguageFolders and
// ComposeScreen's argument.
const CodeTexts kCodeTexts[kLanguageCount] = {
    {"Confirm Delete ?", 26, "Contacting download server,\nplease wait for a moment...", 28,
     "New Firmware Available!", "Low sensitivity", "High sensitivity"},
    {"Etes-vous sûr(e) de \nvouloir supprimer ?", 21, "Connexion au serveur de téléchargement…", 26,
     "Mise à jour disponible !", "Sensibilité réduite", "Sensibilité augmentée"},
    {"Möchten Sie wirklich löschen?", 15, "Verbindungsaufbau mit Download-Server…", 26,
     "Neue Firmware verfügbar!", "Niedrige Empfindlichkeit", "Hohe Empfindlichkeit"},
    {"Weet je zeker dat\n je dit wilt wissen?", 21, "Verbinding maken met downloadserver...", 26,
     "Nieuwe firmware beschikbaar!", "Lage gevoeligheid", "Hoge gevoeligheid"},
    {"¿Estás seguro de que \nquieres suprimir este perfil?", 16,
     "Contactando con el servidor de descarga…", 26, "¡Nuevo firmware disponible!",
     "Sensibilidad baja", "Sensibilidad alta"},
    {"Confermi cancellazione?", 18, "Connessione al server di download in corso…", 26,
     "Nuovo firmware disponibile!", "Sensibilità ridotta", "Sensibilità aumentata"},
    {"Confirmar eliminação?", 19, "A contactar o servidor da transferência…", 26,
     "Novo firmware disponível!", "Sensibilidade baixa", "Sensibilidade alta"},
    {"Czy na pewno chcesz usunąć?", 15, "Łączenie z serwerem pobierania…", 26,
     "Dostępne jest nowe oprogramowanie sprzętowe!", "Niska czułość", "Wysoka czułość"},
    {"Подтвердить удаление?", 17, "Соединение с сервером загрузки…", 26,
     "Доступна новая прошивка!", "Низкая чувствительность", "Высокая чувствительность"},
    {"Skutečně smazat?", 23, "Připojuji se k serveru…", 26, "K dispozici je nový firmware!",
     "Nízká citlivost", "Vysoká citlivost"},
    {"Potvrdiť zmazanie?", 22, "Pripájam sa k serveru...", 26, "K dispozícii je nový firmware!",
     "Nízka citlivosť", "Vysoká citlivosť"},
};

// Sample profile names for the "my profiles" list, including a non-ASCII one.
const QStringList kNames{"Default0", "Fps_fast", "Racing wheel", "Ärger-Profil"};

// The tab strip of the editor screens; `lit` is the selected tab (4 = General).
std::vector<Item> Tabs(int lit) {
  std::vector<Item> items;
  // Every tab is placed in table order; only the tab at position lit uses part 1, so lit selects
  // by position, not by id.
  for (int tab = 0; tab < int(l::tab_strip::kControls.size()); ++tab)
    items.push_back(Place(l::tab_strip::kControls, l::tab_strip::kControls[std::size_t(tab)].id, lit == tab ? 1 : 0));
  return items;
}

void Append(std::vector<Item>& to, const std::vector<Item>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Shows a fixed sample profile name in bold 20 px at the table's name rectangle.
Label Name(std::span<const Row> table, int id) { return {RectOf(table, id), QStringLiteral("Fps_fast"), 20, true}; }

std::vector<Item> SaveAnswers(std::span<const Row> table, int no_id) {
  // Pictures for the save prompt's answers. Yes comes from the shared save-prompt id; No is the
  // screen's own id.
  return {Place(table, l::save_prompt::kYesId), Place(table, no_id)};
}

// The main screen with slot 1, My profiles and some switches lit.
std::vector<Item> MainItems() {
  // Controls that show their second part (lit) on the sample main screen.
  constexpr int kLit[] = {halvex::IDC_MY_PROFILES, halvex::IDC_SLOT_1, halvex::IDC_SHORTCUTS_ON,
                          halvex::IDC_MACRO_OFF, halvex::IDC_LIGHTING_ON, halvex::IDC_VIBRATION_ON};
  std::vector<Item> items;
  // Only the first kNormalCount controls of the main table are placed here; the dialog controls
  // after them belong to the other main states.
  for (std::size_t i = 0; i < l::main_screen::kNormalCount; ++i) {
    const int id = l::main_screen::kControls[i].id;
    // The bool from the search becomes part 1 for lit controls and part 0 for the rest.
    items.push_back(Place(l::main_screen::kControls, id, std::find(std::begin(kLit), std::end(kLit), id) != std::end(kLit)));
  }
  const l::Rect& text = l::main_screen::kProfileNameText;
  // The profile name rectangle is a plain layout Rect, not a table row, so it is converted field
  // by field.
  items.push_back(Label{{text.x, text.y, text.w, text.h}, QStringLiteral("Default0"), 20, true});
  return items;
}

Slider CurveSlider(int id, double at) {
  const Row& row = l::At(l::curve::kControls, id);
  // The curve sliders are vertical, and at = 0 is the top of the track.
  return {FileName(row.picture), FileName(l::curve::kCurveThumb), Rect(row), true, at};
}

// The upper and lower arrow of a spin control: up over the upper half, down over the rest.
std::vector<Item> Spin(int id) {
  const QRect r = RectOf(l::curve::kControls, id);
  // The upper half takes the extra pixel of an odd height. Example: 25 px gives 13 px up and 12 px
  // down.
  const int up = (r.height() + 1) / 2;
  return {Pic{FileName(l::At(l::curve::kControls, id).picture), QRect(r.x(), r.y(), r.width(), up)},
          Pic{FileName(l::curve::kSpinDown), QRect(r.x(), r.y() + up, r.width(), r.height() - up)}};
}

Slider SensitivitySwitch() {
  const Row& row = l::At(l::curve::kControls, l::curve::kSensitivitySwitch);
  // A horizontal switch with its thumb at the far right end (at = 1).
  return {FileName(row.picture), FileName(l::curve::kSwitchThumb), Rect(row), false, 1.0};
}

std::vector<Item> CurveItems(bool help) {
  namespace c = l::curve;
  const auto& t = c::kControls;
  std::vector<Item> items = Tabs(1);
  // Slider positions follow the value labels below on a 0..98 scale, counted up from the bottom.
  // Example: 33 gives (98 − 33)/98 ≈ 0.663 of the travel from the top.
  Append(items, {CurveSlider(c::kSmallSlider, (98.0 - 33) / 98), CurveSlider(c::kMediumSlider, (98.0 - 33) / 98),
                 CurveSlider(c::kBigSlider, (98.0 - 34) / 98)});
  for (int id : {c::kSmallSpin, c::kMediumSpin, c::kBigSpin}) Append(items, Spin(id));
  Append(items, {Label{RectOf(t, c::kSmallValue), "33", 15, false, Qt::AlignCenter},
                 Label{RectOf(t, c::kMediumValue), "33", 15, false, Qt::AlignCenter},
                 Label{RectOf(t, c::kBigValue), "34", 15, false, Qt::AlignCenter},
                 Place(t, c::kLockSmall), Place(t, c::kLockMedium), Place(t, c::kLockBig, 1),
                 Label{RectOf(t, c::kDeadZoneValue), "2", 15, false, Qt::AlignCenter}});
  Append(items, Spin(c::kDeadZoneSpin));
  Append(items, {Place(t, c::kSwitchFrame), SensitivitySwitch(), Place(t, c::kSave), Place(t, c::kReset),
                 Place(t, c::kDeadZoneSave), Place(t, c::kDeadZoneReset), Place(t, c::kBack), Place(t, c::kInfoDeadZone),
                 Place(t, c::kInfoSmall, help ? 1 : 0), Place(t, c::kInfoMedium), Place(t, c::kInfoBig),
                 Name(t, c::kProfileName), CurvePlot{}});
  // The help picture appears only in the help state and uses the second entry of the curve help
  // pictures.
  if (help) items.push_back(Pic{FileName(c::kHelpPictures[1]), RectOf(t, c::kHelpPicture)});
  return items;
}

std::vector<Item> CurveSensitivity(int language) {
  // language must be a valid index into kCodeTexts; the public entry points check the range before
  // calling Layouts.
  const CodeTexts& text = kCodeTexts[language];
  // The low label is right-aligned in the secondary colour and the high label left-aligned in
  // accent, as the screen shows them.
  return {Label{RectOf(l::curve::kControls, l::curve::kLowLabel), QString::fromUtf8(text.low), 15, false,
                Qt::AlignRight | Qt::AlignVCenter, kTextSecondary},
          Label{RectOf(l::curve::kControls, l::curve::kHighLabel), QString::fromUtf8(text.high), 15, false,
                Qt::AlignLeft | Qt::AlignVCenter, kAccent}};
}

RangeSlider TriggerSlider(int id, std::string_view fill, double low, double high) {
  const Row& row = l::At(l::triggers::kControls, id);
  return {FileName(row.picture), FileName(fill), FileName(l::triggers::kThumb), Rect(row), low, high};
}

std::vector<Item> TriggerItems(std::string_view help) {
  namespace g = l::triggers;
  const auto& t = g::kControls;
  std::vector<Item> items = Tabs(0);
  // Thumb fractions match the value labels. Example: L2 at 0.10 and 0.85 beside the labels 10 and
  // 85.
  Append(items, {TriggerSlider(g::kL2Slider, g::kL2Fill, 0.10, 0.85), TriggerSlider(g::kR2Slider, g::kR2Fill, 0.05, 0.92),
                 Label{RectOf(t, g::kL2LowValue), "10", 15, false, Qt::AlignCenter},
                 Label{RectOf(t, g::kL2HighValue), "85", 15, false, Qt::AlignCenter},
                 Label{RectOf(t, g::kR2LowValue), "5", 15, false, Qt::AlignCenter},
                 Label{RectOf(t, g::kR2HighValue), "92", 15, false, Qt::AlignCenter}, Place(t, g::kSaveL2),
                 Place(t, g::kResetL2), Place(t, g::kSaveR2), Place(t, g::kResetR2), Place(t, g::kBack),
                 Name(t, g::kProfileName)});
  // The eight info buttons are expected to use consecutive ids starting at kFirstInfo, and each
  // must be in the table.
  for (int i = 0; i < 8; ++i) items.push_back(Place(t, g::kFirstInfo + i));
  // An empty picture name means no help picture is shown.
  if (!help.empty()) items.push_back(Pic{FileName(help), RectOf(t, g::kHelpPicture)});
  return items;
}

std::vector<Item> MappingItems(bool macro_on) {
  namespace m = l::mapping;
  const auto& t = m::kControls;
  std::vector<Item> items = Tabs(0);
  const struct {
    const char* cell;
    int id;
  } cells[] = {{"map/mapchar/cross.png", m::kCrossCell},  {"map/mapchar/cir.png", m::kCircleCell},
               {"map/mapchar/square.png", m::kSquareCell}, {"map/mapchar/tri.png", m::kTriangleCell},
               {"map/mapchar/right.png", m::kPovRightCell}, {"map/mapchar/up.png", m::kPovUpCell},
               {"map/mapchar/left.png", m::kPovLeftCell},  {"map/mapchar/down.png", m::kPovDownCell},
               {"map/mapchar/l1.png", m::kL1Cell},         {"map/mapchar/r1.png", m::kR1Cell},
               {"map/mapchar/l2.png", m::kL2Cell},         {"map/mapchar/r2.png", m::kR2Cell},
               {"map/mapchar/l3.png", m::kL3Cell},         {"map/mapchar/r3.png", m::kR3Cell},
               {"map/mapchar/touch.png", m::kTouchCell}};
  // Each mapped button cell shows its sample picture.
  for (const auto& c : cells) items.push_back(Pic{QString::fromLatin1(c.cell), RectOf(t, c.id)});
  const char* back[] = {"map/mapchar/r1.png", "map/mapchar/l1.png", "map/mapchar/r2.png", "map/mapchar/l2.png"};
  for (int i = 0; i < 4; ++i)
    items.push_back(Pic{QString::fromLatin1(macro_on ? "map/mapchar/null.png" : back[i]), RectOf(t, m::kM1Cell + i)});
  for (int i = 0; i < 4; ++i)
    items.push_back(TextCombo{FileName(l::At(t, m::kM1Combo + i).picture), RectOf(t, m::kM1Combo + i), macro_on ? 1 : 0,
                              macro_on ? QStringLiteral("M%1").arg(i + 1) : QString()});
  // The macro switch pair lights whichever side matches macro_on; shortcuts are always shown as
  // on.
  Append(items, {Place(t, m::kShortcutsOn, 1), Place(t, m::kShortcutsOff), Place(t, m::kMacroOn, macro_on ? 1 : 0),
                 Place(t, m::kMacroOff, macro_on ? 0 : 1), Place(t, m::kEditMacros, macro_on ? 1 : 0), Place(t, m::kSave),
                 Place(t, m::kReset), Place(t, m::kBack), Name(t, m::kProfileName)});
  return items;
}

// Sample sequences for the first and second macro rows, and the start/middle/end marks under the
// sequence in the edit panel.
const std::vector<const char*> kMacroOne{"macro/macrochar/cross.png", "macro/macrochar/add.png",
                                         "macro/macrochar/square.png", "macro/macrochar/sub.png",
                                         "macro/macrochar/povru.png", "macro/macrochar/sub.png",
                                         "macro/macrochar/tri.png"};
const std::vector<const char*> kMacroTwo{"macro/macrochar/cir.png", "macro/macrochar/add.png",
                                         "macro/macrochar/povd.png", "macro/macrochar/sub.png",
                                         "macro/macrochar/tp.png"};
const std::vector<const char*> kMarks{"macro/macrochar/s.png", "macro/macrochar/null.png",
                                      "macro/macrochar/null.png", "macro/macrochar/null.png",
                                      "macro/macrochar/m.png", "macro/macrochar/null.png",
                                      "macro/macrochar/e.png"};

Cells MacroCells(int id, int count, bool selected, std::vector<const char*> cells) {
  const Row& row = l::At(l::macro::kControls, id);
  return {FileName(row.picture), Rect(row), count, selected, std::move(cells)};
}

std::vector<Item> MacroItems(bool editing) {
  namespace m = l::macro;
  const auto& t = m::kControls;
  std::vector<Item> items = Tabs(0);
  // Four macro rows. The first two carry samples and the rest are empty. While editing, the first
  // row's modify button is lit.
  for (int i = 0; i < 4; ++i) {
    items.push_back(MacroCells(m::kFirstMacro + i, m::kMacroCells, false,
                               i == 0 ? kMacroOne : (i == 1 ? kMacroTwo : std::vector<const char*>{})));
    items.push_back(Place(t, m::kFirstModify + i, editing && i == 0 ? 1 : 0));
  }
  items.push_back(Place(t, m::kBack));
  items.push_back(Name(t, m::kProfileName));
  // The edit panel and its controls appear only in the editing state.
  if (!editing) return items;
  Append(items, {Place(t, m::kEditPanel),
                 MacroCells(m::kStep, m::kStepCells, true,
                            {"macro/macrochar/cross.png", "macro/macrochar/add.png", "macro/macrochar/povlu.png"}),
                 Place(t, m::kAddInput),
                 ArrowCombo{FileName(l::At(t, m::kHoldTime).picture), "macro/medium.png", RectOf(t, m::kHoldTime)},
                 MacroCells(m::kSequence, m::kMacroCells, false, kMacroOne),
                 MacroCells(m::kMarks, m::kMacroCells, false, kMarks), Place(t, m::kAddStep), Place(t, m::kDeleteInput),
                 Place(t, m::kDeleteStep), Place(t, m::kClear), Place(t, m::kSave)});
  return items;
}

Slider GeneralSlider(int id, double at) {
  const Row& row = l::At(l::general::kControls, id);
  // General sliders are horizontal, so the thumb is square with the track height as its side.
  return {FileName(row.picture), FileName(l::general::kThumb), Rect(row), false, at};
}

std::vector<Item> GeneralItems(int language, bool notice) {
  namespace g = l::general;
  const auto& t = g::kControls;
  std::vector<Item> items = Tabs(4);
  // Part numbers pick the lit look of each control; the two strength strips show parts 2 and 4 of
  // their level strips.
  Append(items, {GeneralSlider(g::kBrightness, 0.7), Place(t, g::kSteady), Place(t, g::kPulseSlow, 1),
                 Place(t, g::kPulseMedium), Place(t, g::kPulseQuick), Place(t, g::kSaveLighting), Place(t, g::kResetLighting),
                 GeneralSlider(g::kLeftMotor, 0.5), GeneralSlider(g::kRightMotor, 0.9), Place(t, g::kTestLeft),
                 Place(t, g::kTestRight, 1), Place(t, g::kLeftStrength, 2), Place(t, g::kRightStrength, 4),
                 Place(t, g::kSaveVibration), Place(t, g::kResetVibration), Place(t, g::kWebSite), Place(t, g::kFirmwareUpdate),
                 Label{RectOf(t, g::kFirmwareVersion), "1.52", 20, false}, Place(t, g::kBack)});
  // The notice text is chosen in code by language, not from the translation table.
  if (notice)
    items.push_back(Label{RectOf(t, g::kFirmwareNotice), QString::fromUtf8(kCodeTexts[language].notice), 15, false});
  return items;
}

std::vector<Item> LibraryItems(int language, bool maker, bool confirm) {
  namespace b = l::library;
  // The maker and my-profiles dialogs have separate tables. Every id below is looked up in the
  // table chosen here.
  const std::span<const Row> t = maker ? std::span<const Row>(b::maker::kControls) : std::span<const Row>(b::my::kControls);
  const int list = maker ? int(b::maker::kList) : int(b::my::kList);
  std::vector<Item> items{Place(t, maker ? int(b::maker::kClose) : int(b::my::kClose)),
                          List{RectOf(t, list), 32,
                               maker ? QStringList{"Zelvo_FPS", "Zelvo_Racing", "Zelvo_Sport"} : kNames, 1, false}};
  if (!confirm) return items;
  const CodeTexts& text = kCodeTexts[language];
  QRect confirm_rect = RectOf(t, maker ? int(b::maker::kConfirmText) : int(b::my::kConfirmText));
  // A non-zero per-language y moves the confirm text to that top edge, one pixel lower in the
  // maker dialog. Zero keeps the table's own position.
  if (const int y = b::kConfirmTextY[std::size_t(language)]; y != 0) confirm_rect.moveTop(y + (maker ? 1 : 0));
  // Any literal backslash-n pair in the text becomes a line break; the real \n escapes in
  // kCodeTexts are already breaks.
  Append(items, {Label{confirm_rect, QString::fromUtf8(text.confirm).replace("\\n", "\n"), text.confirm_px, true,
                       Qt::AlignLeft | Qt::AlignTop},
                 Place(t, maker ? int(b::maker::kYes) : int(b::my::kYes)),
                 Place(t, maker ? int(b::maker::kNo) : int(b::my::kNo))});
  return items;
}

std::vector<Item> NameItems(bool create, std::string_view warning) {
  namespace n = l::naming;
  // The Save, Back and Warning ids of the create namespace are looked up in whichever table is
  // chosen, so the rename table must contain those ids too.
  const std::span<const Row> t = create ? std::span<const Row>(n::create::kControls) : std::span<const Row>(n::rename::kControls);
  const QRect edit = RectOf(t, create ? int(n::create::kName) : int(n::rename::kName));
  std::vector<Item> items{Edit{edit, QStringLiteral("Fps_fast")}, Place(t, n::create::kSave), Place(t, n::create::kBack)};
  // The screens line the warning strip up with the name edit: its left edge and width, the area's height.
  const QRect area = RectOf(t, n::create::kWarning);
  // An empty warning name adds no strip.
  if (!warning.empty()) items.push_back(Pic{FileName(warning), QRect(edit.left(), area.top(), edit.width(), area.height())});
  return items;
}

std::vector<Item> DownloadItems(int language, bool waiting) {
  namespace d = l::download;
  const auto& t = d::kControls;
  std::vector<Item> items{Place(t, d::kClose), Place(t, d::kDownload)};
  if (waiting) {
    const CodeTexts& text = kCodeTexts[language];
    // The screen fits the text to its box: at most the table's height, shrunk and wrapped.
    TextStyle fit;
    fit.max_px = text.wait_px;
    fit.floor_px = 14;
    fit.max_lines = 5;
    fit.bold = true;
    const QRect box = RectOf(t, d::kWaitText);
    // A fitted size of 0 or less falls back to the table's pixel size.
    const int px = TextFitter::Fit(box, QString::fromUtf8(text.wait), fit).px;
    items.push_back(Label{box, QString::fromUtf8(text.wait), px > 0 ? px : text.wait_px, true,
                          Qt::AlignLeft | Qt::AlignTop});
    return items;
  }
  // Sample list with the second row selected and ticked, and a progress frame picture from the
  // download frames.
  items.push_back(List{RectOf(t, d::kList), 30, {"Pro_FPS", "Racing_2025", "Sport_Soccer", "Fighting"}, 1, true});
  items.push_back(Pic{FileName(d::kFrames[6]), RectOf(t, d::kProgress)});
  return items;
}

std::vector<Layout> Layouts(int language) {
  namespace ms = l::main_screen;
  std::vector<Layout> all;
  // Dimmed main background used by the dialog states laid over the main screen.
  const QString mask = FileName(ms::kDimmedBackground);
  // State names are fixed strings that do not depend on the language, so every language gets the
  // same states in the same order.
  all.push_back({"main", FileName(ms::kBackground), {}, MainItems()});
  all.push_back({"main-quit", mask, {FileName(ms::kQuitQuestion)},
                 {Place(ms::kControls, halvex::IDC_QUIT_YES), Place(ms::kControls, halvex::IDC_QUIT_NO)}});
  all.push_back({"main-write-ok", mask, {FileName(ms::kActivationSuccess)}, {Place(ms::kControls, halvex::IDC_ACTIVATION_OK)}});
  all.push_back(
      {"main-write-failed", mask, {FileName(ms::kActivationFailure)}, {Place(ms::kControls, halvex::IDC_ACTIVATION_OK)}});
  all.push_back({"startup", FileName(l::startup::kBackground), {}, {Place(l::startup::kControls, halvex::IDC_ENTER)}});
  all.push_back({"startup-not-detected", FileName(l::startup::kBackground), {FileName(l::startup::kNotDetected)},
                 {Place(l::startup::kControls, halvex::IDC_QUIT)}});
  namespace lc = l::library::controller;
  // The controller library dialog lists four sample names, Default0 to Default3.
  std::vector<Item> controller{Place(lc::kControls, lc::kClose)};
  for (int i = 0; i < 4; ++i)
    controller.push_back(Label{RectOf(lc::kControls, lc::kFirstName + i), QStringLiteral("Default%1").arg(i), 26, true});
  all.push_back({"library-controller", mask, {FileName(lc::kOverlay)}, controller});
  all.push_back({"library-my", mask, {FileName(l::library::my::kOverlay)}, LibraryItems(language, false, false)});
  all.push_back({"library-my-delete", mask, {FileName(l::library::my::kOverlay)}, LibraryItems(language, false, true)});
  all.push_back({"library-zelvo-delete", mask, {FileName(l::library::maker::kOverlay)}, LibraryItems(language, true, true)});
  all.push_back({"name-create", mask, {FileName(l::naming::create::kOverlay)}, NameItems(true, {})});
  all.push_back({"name-create-exists", mask, {FileName(l::naming::create::kOverlay)}, NameItems(true, l::naming::kNameExists)});
  all.push_back({"name-rename-refused", mask, {FileName(l::naming::rename::kOverlay)}, NameItems(false, l::naming::kNameRefused)});
  namespace d = l::download;
  all.push_back({"download-wait", mask, {FileName(d::kOverlay)}, DownloadItems(language, true)});
  all.push_back({"download-list", mask, {FileName(d::kOverlay)}, DownloadItems(language, false)});
  // The finished download shows two rows with the first selected and the success picture at the
  // progress slot.
  all.push_back({"download-done", mask, {FileName(d::kOverlay)},
                 {Place(d::kControls, d::kClose), Place(d::kControls, d::kDownload),
                  List{RectOf(d::kControls, d::kList), 30, {"Pro_FPS", "Racing_2025"}, 0, true},
                  Pic{FileName(d::kSuccess), RectOf(d::kControls, d::kProgress)}}});
  all.push_back({"download-no-server", mask, {FileName(d::kNoServer)}, {Place(d::kControls, d::kOk)}});
  all.push_back({"download-failed", mask, {FileName(d::kFailed)}, {Place(d::kControls, d::kOk)}});
  namespace c = l::curve;
  const QString save_overlay = FileName(l::save_prompt::kOverlay);
  std::vector<Item> curve = CurveItems(false);
  Append(curve, CurveSensitivity(language));
  all.push_back({"curve", FileName(c::kBackground), {}, curve});
  std::vector<Item> curve_help = CurveItems(true);
  Append(curve_help, CurveSensitivity(language));
  all.push_back({"curve-help", FileName(c::kBackground), {}, curve_help});
  std::vector<Item> curve_save = SaveAnswers(c::kControls, c::kPromptNo);
  // The save prompt states add the General tab picture at its strip position, and the curve prompt
  // also keeps the sensitivity switch and its labels.
  curve_save.push_back(Place(l::tab_strip::kControls, l::tab_strip::kGeneralTabId));
  curve_save.push_back(Place(c::kControls, c::kSwitchFrame));
  curve_save.push_back(SensitivitySwitch());
  Append(curve_save, CurveSensitivity(language));
  all.push_back({"curve-save", FileName(c::kPromptBackground), {save_overlay}, curve_save});
  namespace g = l::triggers;
  all.push_back({"triggers", FileName(g::kBackground), {}, TriggerItems({})});
  all.push_back({"triggers-help-low", FileName(g::kBackground), {}, TriggerItems(g::kHelpPictures[0])});
  all.push_back({"triggers-help-high", FileName(g::kBackground), {}, TriggerItems(g::kHelpPictures[3])});
  std::vector<Item> trig_save = SaveAnswers(g::kControls, g::kPromptNo);
  // Tabs(0) places the whole strip with only the first tab lit.
  Append(trig_save, Tabs(0));
  trig_save.push_back(Name(g::kControls, g::kProfileName));
  all.push_back({"triggers-save", FileName(g::kPromptBackground), {save_overlay}, trig_save});
  namespace m = l::mapping;
  // The mapping state overlays a fixed picture; the macro-on state overlays a different picture
  // plus the disabled layer.
  all.push_back({"mapping", FileName(m::kBackground), {QStringLiteral("map/mapx.png")}, MappingItems(false)});
  all.push_back({"mapping-macro-on", FileName(m::kBackground), {QStringLiteral("map/mapm2.png"), FileName(m::kDisabledLayer)},
                 MappingItems(true)});
  std::vector<Item> map_save = SaveAnswers(m::kControls, m::kPromptNo);
  map_save.push_back(Place(l::tab_strip::kControls, l::tab_strip::kGeneralTabId));
  all.push_back({"mapping-save", FileName(m::kPromptBackground), {save_overlay}, map_save});
  namespace mc = l::macro;
  all.push_back({"macro", FileName(mc::kBackground), {}, MacroItems(false)});
  all.push_back({"macro-edit", FileName(mc::kBackground), {}, MacroItems(true)});
  std::vector<Item> macro_save = SaveAnswers(mc::kControls, mc::kPromptNo);
  Append(macro_save, Tabs(0));
  all.push_back({"macro-save", FileName(mc::kPromptBackground), {save_overlay}, macro_save});
  namespace ge = l::general;
  all.push_back({"general", FileName(ge::kBackground), {}, GeneralItems(language, true)});
  all.push_back({"general-save", FileName(ge::kPromptBackground), {save_overlay}, SaveAnswers(ge::kControls, ge::kPromptNo)});
  all.push_back({"general-quit", FileName(ge::kPromptBackground), {FileName(ms::kQuitQuestion)},
                 SaveAnswers(ge::kControls, ge::kPromptNo)});
  namespace f = l::firmware;
  // Shared firmware answer items, copied into each page entry that needs them.
  const Pic ok = Place(f::kControls, f::kOk);
  const std::vector<Item> fw_answers{Place(f::kControls, f::kYes), Place(f::kControls, f::kNo)};
  const struct {
    const char* state;
    std::string_view overlay;
    std::vector<Item> items;
  } firmware[] = {
      {"firmware-contacting", f::kContacting, {}},
      {"firmware-no-server", f::kNoServer, {ok}},
      {"firmware-question", f::kQuestion, fw_answers},
      {"firmware-latest", f::kLatest, {ok}},
      {"firmware-flashing", f::kFlashing, {Progress{RectOf(f::kControls, f::kProgress), 0.4}}},
      {"firmware-success", f::kSuccess, {ok}},
      {"firmware-failed", f::kFailed, {ok}},
      {"firmware-not-found", f::kNotFound, {ok}},
  };
  // Every firmware state uses the firmware background with its own page picture as the only
  // overlay.
  for (const auto& fw : firmware) all.push_back({fw.state, FileName(f::kBackground), {FileName(fw.overlay)}, fw.items});
  return all;
}

// Kind of each picture, for cutting strips into their parts.
const QHash<QString, Kind>& Kinds() {
  // Built once on first use from the picture table. Function-local static initialisation is
  // thread-safe, so the writer threads can share it.
  static const QHash<QString, Kind> kinds = [] {
    QHash<QString, Kind> map;
    for (const PictureRecipe& r : AllPictures())
      map.insert(QString::fromUtf8(r.name.data(), qsizetype(r.name.size())).toLower(), r.kind);
    return map;
  }();
  return kinds;
}

class Composer {
 public:
  Composer(QString res_dir, int language, QPainter& painter)
      : res_dir_(std::move(res_dir)), language_(language), p_(painter) {}

  [[nodiscard]] QImage Load(const QString& name) {
    // Each failed load is recorded by name, and callers treat the whole composition as incomplete.
    QImage image(PictureFile(res_dir_, language_, name));
    if (image.isNull()) missing_ << name;
    return image;
  }
  [[nodiscard]] QImage Load(const char* name) { return Load(QString::fromLatin1(name)); }
  [[nodiscard]] const QStringList& missing() const { return missing_; }

  // Source rectangle of part `part` of a strip, by the cut each control uses.
  static QRect PartOf(const QImage& image, Kind kind, int part) {
    // Example with 2 parts: a 250 px strip gives part 0 as x 0..125 and part 1 as x 125..250.
    const int parts = PartCount(kind);
    const int w = image.width();
    if (parts <= 1) return image.rect();
    int x0 = 0;
    int x1 = w;
    if (parts == 2) {
      x0 = part == 0 ? 0 : w / 2;
      x1 = part == 0 ? w / 2 : w;
    } else if (parts == 3) {
      // Thirds are rounded to the nearest pixel. Example: 300 px gives cuts at 100 and 200.
      const int a = int(w * 0.333333 + 0.5);
      const int b = int(w * 0.666666 + 0.5);
      x0 = part == 0 ? 0 : (part == 1 ? a : b);
      x1 = part == 0 ? a : (part == 1 ? b : w);
    } else {
      // The remaining case cuts fifths, and the last part runs to the full width so rounding
      // leaves no column out. Example: 500 px, part 2 gives x 200..300.
      x0 = int(w * 0.2 * part + 0.5);
      x1 = part == parts - 1 ? w : int(w * 0.2 * (part + 1) + 0.5);
    }
    return {x0, 0, x1 - x0, image.height()};
  }

  void operator()(const Pic& item) {
    const QImage image = Load(item.name);
    if (image.isNull()) return;
    // Names not in the picture table are drawn whole.
    const Kind kind = Kinds().value(item.name, Kind::Single);
    p_.drawImage(item.rect, image, PartOf(image, kind, item.part));
  }

  void operator()(const Slider& s) {
    const QImage channel = Load(s.channel);
    const QImage thumb = Load(s.thumb);
    if (channel.isNull() || thumb.isNull()) return;
    p_.drawImage(s.rect, channel);
    QRect t;
    if (s.vertical) {
      const int th = thumb.height();
      // The vertical thumb keeps its picture height and takes the track width. Example: track
      // height 300, thumb 30, at 0.5 gives an offset of 135.
      t = QRect(s.rect.left(), s.rect.top() + int((s.rect.height() - th) * s.at + 0.5), s.rect.width(), th);
    } else {
      const int side = s.rect.height();
      // Example: a 284×36 track at 0.7 puts the thumb at x + int(248 × 0.7 + 0.5) = x + 174.
      t = QRect(s.rect.left() + int((s.rect.width() - side) * s.at + 0.5), s.rect.top(), side, side);
    }
    p_.drawImage(t, thumb);
  }

  void operator()(const RangeSlider& s) {
    const QImage channel = Load(s.channel);
    const QImage fill = Load(s.fill);
    const QImage thumb = Load(s.thumb);
    if (channel.isNull() || fill.isNull() || thumb.isNull()) return;
    const QRect r = s.rect;
    const int h = r.height();
    // A thumb taller than the track is narrowed by dividing its width by the whole-number quotient
    // of thumb height over track height. Example: 40 px thumb on a 20 px track halves the width.
    const int tw = h < thumb.height() ? int(thumb.width() / double(thumb.height() / h) + 0.5) : thumb.width();
    // a is the left thumb's offset; c is the right edge of the right thumb. Example: width 400,
    // thumb 20, fractions 0.1 and 0.85 give a = 38 and c = 343.
    const int a = int((r.width() - tw) * s.low + 0.5);
    const int c = int((r.width() - tw) * s.high + 0.5) + tw;
    p_.drawImage(r, channel);
    // fx maps screen columns to fill picture columns, so each fill piece shows the matching slice
    // of the fill picture.
    const double fx = double(fill.width()) / r.width();
    p_.drawImage(QRect(r.left(), r.top(), a, h), fill, QRect(0, 0, int(a * fx + 0.5), fill.height()));
    p_.drawImage(QRect(r.left() + c, r.top(), r.width() - c, h), fill,
                 QRect(int(c * fx + 0.5), 0, fill.width() - int(c * fx + 0.5), fill.height()));
    // Both thumbs are drawn last so they cover the fill edges.
    p_.drawImage(QRect(r.left() + a, r.top(), tw, h), thumb);
    p_.drawImage(QRect(r.left() + c - tw, r.top(), tw, h), thumb);
  }

  void operator()(const Label& l) {
    p_.setFont(TextFitter::MakeFont(l.px, l.bold));
    p_.setPen(l.colour);
    // Text wraps at word breaks within the rectangle; text that still does not fit is clipped by
    // the rectangle.
    p_.drawText(l.rect, int(l.align) | Qt::TextWordWrap, l.text);
  }

  void operator()(const Cells& c) {
    const QImage bg = Load(c.background);
    // The background is a two-half strip: the right half for selected, the left half otherwise.
    if (!bg.isNull()) p_.drawImage(c.rect, bg, PartOf(bg, Kind::TwoState, c.selected ? 1 : 0));
    for (int i = 0; i < int(c.cells.size()) && i < c.count; ++i) {
      const QImage cell = Load(c.cells[std::size_t(i)]);
      if (cell.isNull()) continue;
      // Integer column edges from i × width / count, so adjacent columns share an edge and
      // together span the full width.
      const int x0 = i * c.rect.width() / c.count;
      const int x1 = (i + 1) * c.rect.width() / c.count;
      // Cells are inset 4 px from the top and 3 px from the bottom.
      p_.drawImage(QRect(c.rect.left() + x0, c.rect.top() + 4, x1 - x0, c.rect.height() - 7), cell);
    }
  }

  void operator()(const List& l) {
    // Tick pictures are loaded only when marks are shown, so a list without marks never reports
    // them missing.
    const QImage on = l.marks ? Load("download/tick-on.png") : QImage();
    const QImage off = l.marks ? Load("download/tick-off.png") : QImage();
    // The download list's rows breathe: 20 px names centred in their rows, the ticks inset 4 px,
    // 10 px between tick and name, as the screen draws them.
    constexpr int kMarkInset = 4;
    constexpr int kMarkGap = 10;
    p_.setFont(TextFitter::MakeFont(l.marks ? 20 : 30, true));
    for (int i = 0; i < int(l.items.size()); ++i) {
      const QRect row(l.rect.left(), l.rect.top() + i * l.item_height, l.rect.width(), l.item_height);
      // The tick is a square of the row height minus both insets. Example: 30 px rows give 22 px
      // ticks and text starting at 4 + 22 + 10 = 36.
      const int mark_side = l.item_height - 2 * kMarkInset;
      const int text_x = l.marks ? kMarkInset + mark_side + kMarkGap : 0;
      const QRect text = row.adjusted(text_x, 0, 0, 0);
      p_.setPen(Qt::black);
      // A black copy 2 px down and to the right is drawn first as the shadow, then the text on
      // top.
      p_.drawText(text.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, l.items[i]);
      p_.setPen(i == l.selected ? (l.marks ? QColor(80, 168, 168) : kAccent) : QColor(250, 250, 250));
      p_.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, l.items[i]);
      if (l.marks) {
        const QImage& mark = i == l.selected ? on : off;
        if (!mark.isNull())
          p_.drawImage(QRect(l.rect.left() + kMarkInset, row.top() + kMarkInset, mark_side, mark_side), mark);
      }
    }
  }

  void operator()(const Edit& e) {
    p_.fillRect(e.rect, Qt::white);
    p_.setPen(QColor(120, 120, 120));
    p_.drawRect(e.rect.adjusted(0, 0, -1, -1));
    // The font size follows the field height, less 6 px.
    p_.setFont(TextFitter::MakeFont(e.rect.height() - 6, false));
    p_.setPen(Qt::black);
    p_.drawText(e.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, e.text);
  }

  void operator()(const Progress& pr) {
    p_.fillRect(pr.rect, QColor(230, 230, 230));
    // The filled width is truncated to whole pixels and inset by one pixel inside the border drawn
    // after it.
    p_.fillRect(QRect(pr.rect.topLeft(), QSize(int(pr.rect.width() * pr.done), pr.rect.height())).adjusted(1, 1, 0, -1),
                QColor(6, 176, 37));
    p_.setPen(QColor(188, 188, 188));
    p_.drawRect(pr.rect.adjusted(0, 0, -1, -1));
  }

  void operator()(const CurvePlot&) {
    p_.setRenderHint(QPainter::Antialiasing);
    // The plot and dead-zone circle use fixed window coordinates rather than layout rows.
    const QRect r(830, 188, 426, 310);
    const int left = r.left() + 60, right = r.right() - 60, top = r.top() + 40, bottom = r.bottom() - 40;
    const int w = right - left, h = bottom - top;
    const int y1 = int(h * 0.33), y2 = int(h * 0.66);
    // The first two segments span 33% of the plot width each and rise to 33% and 66% of its
    // height. The third segment runs from the top-right corner back to the second point.
    const int x1 = int(33 / 100.0 * w + left), x2 = int(33 / 100.0 * w + x1);
    p_.setPen(QPen(QColor(135, 213, 253), 2));
    p_.drawLine(left, bottom, x1, bottom - y1);
    p_.setPen(QPen(QColor(28, 247, 28), 2));
    p_.drawLine(x1, bottom - y1, x2, bottom - y2);
    p_.setPen(QPen(QColor(187, 42, 23), 2));
    p_.drawLine(right, top, x2, bottom - y2);
    const QRect d(150, 262, 244, 250);
    p_.setPen(QPen(QColor(147, 207, 243), 3));
    p_.drawEllipse(d);
    const double q = 10 / 2;
    const QPointF c(d.left() + d.width() / 2, d.top() + d.height() / 2);
    p_.setPen(QPen(QColor(0, 255, 0), 3));
    // The inner circle's radii are q percent of the outer circle's size. Example: 5 × 244 × 0.01 =
    // 12.2 and 5 × 250 × 0.01 = 12.5.
    p_.drawEllipse(c, q * d.width() * 0.01, q * d.height() * 0.01);
  }

  void operator()(const ArrowCombo& a) {
    const QImage frame = Load(a.frame);
    const QImage item = Load(a.item);
    if (!frame.isNull())
      p_.drawImage(a.rect.adjusted(1, 0, -1, 0), frame, PartOf(frame, Kind::TwoState, 0));
    if (!item.isNull()) {
      const QRect src = PartOf(item, Kind::TwoState, 0);
      // The item's left half is drawn at its own pixel size, 9 px below the top of the combo.
      p_.drawImage(QRect(a.rect.left(), a.rect.top() + 9, src.width(), src.height()), item, src);
    }
  }

  void operator()(const TextCombo& c) {
    const QImage image = Load(c.picture);
    if (!image.isNull()) p_.drawImage(c.rect, image, PartOf(image, Kind::ThreePart, c.part));
    // As the control prints it: light text, padded from the left edge, dim in the disabled look.
    p_.setFont(TextFitter::MakeFont(18, false));
    p_.setPen(c.part == 0 ? kTextDisabled : kTextPrimary);
    // The text is drawn at a baseline 23 px below the top and 8 px in from the left. An empty text
    // draws nothing.
    p_.drawText(c.rect.topLeft() + QPoint(8, 5 + 18), c.text);
  }

 private:
  QString res_dir_;
  int language_;
  QPainter& p_;
  QStringList missing_;
};

QImage Compose(const QString& res_dir, const Layout& layout, int language, QStringList* missing) {
  // Unpainted areas stay black when the background is missing.
  QImage screen(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
  screen.fill(Qt::black);
  QPainter p(&screen);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  Composer composer(res_dir, language, p);
  if (const QImage bg = composer.Load(layout.background); !bg.isNull()) p.drawImage(screen.rect(), bg);
  for (const QString& overlay : layout.overlays)
    if (const QImage o = composer.Load(overlay); !o.isNull()) p.drawImage(screen.rect(), o);
  // Items are drawn in list order, after the background and overlays.
  for (const Item& item : layout.items) std::visit(composer, item);
  // The painter is ended before the image is returned, so the image is no longer being painted.
  p.end();
  if (missing) *missing << composer.missing();
  return screen;
}

}  // namespace

QStringList ScreenLayoutNames() {
  QStringList names;
  for (const Layout& l : Layouts(0)) names << QString::fromLatin1(l.state);
  return names;
}

QImage ComposeScreen(const QString& res_dir, const QString& state, int language) {
  // An out-of-range language would index past kCodeTexts, so it returns an empty image instead.
  if (language < 0 || language >= kLanguageCount) return {};
  for (const Layout& l : Layouts(language)) {
    if (state != QLatin1String(l.state)) continue;
    QStringList missing;
    QImage image = Compose(res_dir, l, language, &missing);
    // A single missing picture makes the result empty rather than a partial screen.
    return missing.isEmpty() ? image : QImage();
  }
  return {};
}

QStringList WriteScreenCompositions(const QString& res_dir, const QString& out_dir, int threads) {
  constexpr int kPngQuality = 60;  // lighter compression: these are review images, written often
  // next hands out language numbers. Each fetch-and-increment gives a language to exactly one
  // thread.
  std::atomic<int> next{0};
  std::mutex errors_mutex;
  QStringList errors;
  auto worker = [&] {
    for (int language = next++; language < kLanguageCount; language = next++) {
      const QString folder = QString::fromUtf8(kLanguageFolders[std::size_t(language)].data());
      QDir().mkpath(out_dir + QLatin1Char('/') + folder);
      // Each language collects its errors locally, so the lock is taken only once per language.
      QStringList local;
      for (const Layout& l : Layouts(language)) {
        QStringList missing;
        const QImage image = Compose(res_dir, l, language, &missing);
        for (const QString& m : missing) local << QStringLiteral("%1 %2: missing %3").arg(folder, l.state, m);
        const QString path = QStringLiteral("%1/%2/%3.png").arg(out_dir, folder, QLatin1String(l.state));
        // A failed save is reported and the remaining states are still written.
        if (!image.save(path, "PNG", kPngQuality)) local << QStringLiteral("cannot write %1").arg(path);
      }
      const std::lock_guard lock(errors_mutex);
      errors << local;
    }
  };
  std::vector<std::thread> pool;
  // The calling thread is one of the workers, so threads of 1 or less runs everything on the
  // caller.
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  // Sorting makes the error order independent of which thread finished first.
  errors.sort();
  return errors;
}

}  // namespace skin
