#include "screen_layouts.h"

#include "palette.h"
#include "picture_recipe.h"
#include "text_fitter.h"
#include "translations.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <atomic>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace skin {
namespace {

// A picture (or one part of a strip) stretched over a control rectangle.
struct Pic {
  const char* name;
  QRect rect;
  int part = 0;  // 0 = first part; single pictures have one part
};

// A one-thumb slider: channel over the rectangle, thumb at a fraction of the track.
struct Slider {
  const char* channel;
  const char* thumb;
  QRect rect;
  bool vertical;
  double at;  // 0 = start of the track (top or left), 1 = end
};

// The trigger range slider: channel, dead-zone fill outside the thumbs, two thumbs.
struct RangeSlider {
  const char* channel;
  const char* fill;
  const char* thumb;
  QRect rect;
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
  const char* background;
  QRect rect;
  int count;
  bool selected;
  std::vector<const char*> cells;
};

// Owner-drawn list: rows of white text with a black shadow, optional tick marks.
struct List {
  QRect rect;
  int item_height;
  QStringList items;
  int selected;
  bool marks;
};

// Platform controls the screens use as they are: edit field, progress bar.
struct Edit {
  QRect rect;
  QString text;
};
struct Progress {
  QRect rect;
  double done;
};
// Screen drawing of the curve editor: plot and dead-zone circles.
struct CurvePlot {};
// Drop-down with a two-half frame and an item picture.
struct ArrowCombo {
  const char* frame;
  const char* item;
  QRect rect;
};
// Three-part combo with its current text.
struct TextCombo {
  const char* picture;
  QRect rect;
  int part;
  QString text;
};

using Item = std::variant<Pic, Slider, RangeSlider, Label, Cells, List, Edit, Progress, CurvePlot,
                          ArrowCombo, TextCombo>;

struct Layout {
  const char* state;
  const char* background;
  std::vector<const char*> overlays;
  std::vector<Item> items;
};

// The texts the program chooses in code by language, as the screens show them.
struct CodeTexts {
  const char* confirm;
  int confirm_px;
  int confirm_y_my;    // 0: the layout's position stays
  const char* wait;
  int wait_px;
  const char* notice;
  const char* low;
  const char* high;
};
const CodeTexts kCodeTexts[kLanguageCount] = {
    {"Confirm Delete ?", 26, 579, "Contacting download server,\nplease wait for a moment...", 28,
     "New Firmware Available!", "Low sensitivity", "High sensitivity"},
    {"Etes-vous sûr(e) de \nvouloir supprimer ?", 21, 0, "Connexion au serveur de téléchargement…", 26,
     "Mise à jour disponible !", "Sensibilité réduite", "Sensibilité augmentée"},
    {"Möchten Sie wirklich löschen?", 15, 582, "Verbindungsaufbau mit Download-Server…", 26,
     "Neue Firmware verfügbar!", "Niedrige Empfindlichkeit", "Hohe Empfindlichkeit"},
    {"Weet je zeker dat\n je dit wilt wissen?", 21, 0, "Verbinding maken met downloadserver...", 26,
     "Nieuwe firmware beschikbaar!", "Lage gevoeligheid", "Hoge gevoeligheid"},
    {"¿Estás seguro de que \nquieres suprimir este perfil?", 16, 573,
     "Contactando con el servidor de descarga…", 26, "¡Nuevo firmware disponible!",
     "Sensibilidad baja", "Sensibilidad alta"},
    {"Confermi cancellazione?", 18, 582, "Connessione al server di download in corso…", 26,
     "Nuovo firmware disponibile!", "Sensibilità ridotta", "Sensibilità aumentata"},
    {"Confirmar eliminação?", 19, 582, "A contactar o servidor da transferência…", 26,
     "Novo firmware disponível!", "Sensibilidade baixa", "Sensibilidade alta"},
    {"Czy na pewno chcesz usunąć?", 15, 584, "Łączenie z serwerem pobierania…", 26,
     "Dostępne jest nowe oprogramowanie sprzętowe!", "Niska czułość", "Wysoka czułość"},
    {"Подтвердить удаление?", 17, 581, "Соединение с сервером загрузки…", 26,
     "Доступна новая прошивка!", "Низкая чувствительность", "Высокая чувствительность"},
    {"Skutečně smazat?", 23, 581, "Připojuji se k serveru…", 26, "K dispozici je nový firmware!",
     "Nízká citlivost", "Vysoká citlivost"},
    {"Potvrdiť zmazanie?", 22, 581, "Pripájam sa k serveru...", 26, "K dispozícii je nový firmware!",
     "Nízka citlivosť", "Vysoká citlivosť"},
};

const QStringList kNames{"Default0", "Fps_fast", "Racing wheel", "Ärger-Profil"};

// The tab strip of the editor screens; `lit` is the selected tab (4 = General).
std::vector<Item> Tabs(int lit) {
  return {Pic{"main/profile1.png", {0, 0, 47, 134}, lit == 0 ? 1 : 0},
          Pic{"main/profile2.png", {0, 134, 47, 134}, lit == 1 ? 1 : 0},
          Pic{"main/profile3.png", {0, 268, 47, 134}, lit == 2 ? 1 : 0},
          Pic{"main/profile4.png", {0, 402, 47, 134}, lit == 3 ? 1 : 0},
          Pic{"main/general.png", {0, 537, 47, 181}, lit == 4 ? 1 : 0}};
}

void Append(std::vector<Item>& to, const std::vector<Item>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

Label Name(QRect rect) { return {rect, QStringLiteral("Fps_fast"), 20, true}; }

std::vector<Item> SaveAnswers(int x = 530) {
  return {Pic{"savedata/savedata-yes.png", {x, 370, 125, 36}},
          Pic{"savedata/savedata-no.png", {x + 154, 370, 125, 36}}};
}

std::vector<Item> MainItems() {
  return {Pic{"main/profiles-controller.png", {162, 116, 282, 118}},
          Pic{"main/profiles-my.png", {162, 238, 282, 118}, 1},
          Pic{"main/profiles-download.png", {162, 363, 282, 118}},
          Pic{"main/profiles-zelvo.png", {162, 486, 282, 118}},
          Pic{"main/right_joyg.png", {514, 116, 282, 156}},
          Pic{"main/mappingg.png", {866, 116, 282, 156}},
          Pic{"main/triggersg.png", {514, 278, 282, 156}},
          Pic{"main/macros.png", {866, 278, 282, 156}},
          Pic{"main/general.png", {0, 540, 47, 180}},
          Pic{"main/profile1.png", {0, 0, 47, 133}, 1},
          Pic{"main/profile2.png", {0, 134, 47, 135}},
          Pic{"main/profile3.png", {0, 270, 47, 134}},
          Pic{"main/profile4.png", {0, 405, 47, 134}},
          Pic{"main/profile-edit.png", {1030, 20, 220, 38}},
          Pic{"main/new.png", {731, 48, 51, 24}},
          Pic{"main/profileactivate.png", {702, 643, 251, 37}},
          Pic{"main/website.png", {168, 644, 272, 40}},
          Pic{"main/home.png", {1207, 668, 38, 35}},
          Pic{"main/on.png", {702, 515, 51, 25}, 1},
          Pic{"main/off.png", {779, 515, 51, 25}},
          Pic{"main/on.png", {1008, 515, 51, 25}},
          Pic{"main/off.png", {1084, 515, 51, 25}, 1},
          Pic{"main/on.png", {702, 570, 51, 25}, 1},
          Pic{"main/off.png", {779, 570, 51, 25}},
          Pic{"main/on.png", {1007, 570, 51, 25}, 1},
          Pic{"main/off.png", {1084, 570, 51, 25}},
          Label{{1040, 20, 180, 38}, QStringLiteral("Default0"), 20, true}};
}

std::vector<Item> CurveItems(bool help) {
  std::vector<Item> items = Tabs(1);
  Append(items, {Slider{"right3d/curvechannels.png", "right3d/curvethumb.png", {494, 202, 100, 300}, true,
                        (98.0 - 33) / 98},
                 Slider{"right3d/curvechannelm.png", "right3d/curvethumb.png", {606, 202, 100, 300}, true,
                        (98.0 - 33) / 98},
                 Slider{"right3d/curvechannelb.png", "right3d/curvethumb.png", {720, 202, 100, 300}, true,
                        (98.0 - 34) / 98}});
  for (int x : {554, 666, 780}) {
    items.push_back(Pic{"right3d/spinup.png", {x, 158, 28, 15}});
    items.push_back(Pic{"right3d/spindown.png", {x, 173, 28, 14}});
  }
  Append(items, {Label{{506, 158, 48, 30}, "33", 15, false, Qt::AlignCenter},
                 Label{{620, 158, 46, 30}, "33", 15, false, Qt::AlignCenter},
                 Label{{732, 158, 48, 30}, "34", 15, false, Qt::AlignCenter},
                 Pic{"right3d/lock.png", {551, 526, 30, 30}},
                 Pic{"right3d/lock.png", {663, 526, 30, 30}},
                 Pic{"right3d/lock.png", {779, 526, 30, 30}, 1},
                 Label{{196, 182, 74, 24}, "2", 15, false, Qt::AlignCenter},
                 Pic{"right3d/spinup.png", {272, 182, 30, 12}},
                 Pic{"right3d/spindown.png", {272, 194, 30, 11}},
                 Pic{"right3d/actchannelbg.png", {1028, 156, 64, 33}},
                 Slider{"right3d/actchannel.png", "right3d/actthumb.png", {1033, 161, 53, 23}, false, 1.0},
                 Pic{"right3d/save.png", {710, 632, 125, 36}},
                 Pic{"right3d/reset.png", {866, 632, 124, 36}},
                 Pic{"right3d/save.png", {127, 632, 125, 36}},
                 Pic{"right3d/reset.png", {283, 632, 124, 36}},
                 Pic{"map/quit.png", {1206, 668, 38, 35}},
                 Pic{"right3d/info.png", {311, 184, 17, 18}},
                 Pic{"right3d/info.png", {590, 164, 17, 18}, help ? 1 : 0},
                 Pic{"right3d/info.png", {703, 164, 17, 18}},
                 Pic{"right3d/info.png", {817, 164, 17, 18}},
                 Name({1038, 26, 202, 24}), CurvePlot{}});
  if (help) items.push_back(Pic{"right3d/help-2.png", {438, 256, 483, 164}});
  return items;
}

std::vector<Item> CurveSensitivity(int language) {
  const CodeTexts& t = kCodeTexts[language];
  return {Label{{834, 162, 184, 24}, QString::fromUtf8(t.low), 15, false, Qt::AlignRight | Qt::AlignVCenter,
                kTextSecondary},
          Label{{1101, 162, 176, 24}, QString::fromUtf8(t.high), 15, false, Qt::AlignLeft | Qt::AlignVCenter,
                kAccent}};
}

std::vector<Item> TriggerItems(const char* help) {
  std::vector<Item> items = Tabs(0);
  Append(items, {RangeSlider{"triggers/channel.jpg", "triggers/channelforeground.jpg", "triggers/thumb.png",
                             {170, 184, 376, 46}, 0.10, 0.85},
                 RangeSlider{"triggers/rchannel.jpg", "triggers/rchannelforeground.jpg", "triggers/thumb.png",
                             {788, 184, 376, 46}, 0.05, 0.92},
                 Label{{224, 408, 70, 24}, "10", 15, false, Qt::AlignCenter},
                 Label{{426, 572, 70, 24}, "85", 15, false, Qt::AlignCenter},
                 Label{{1038, 408, 70, 24}, "5", 15, false, Qt::AlignCenter},
                 Label{{834, 572, 70, 24}, "92", 15, false, Qt::AlignCenter},
                 Pic{"triggers/save.png", {216, 632, 125, 36}},
                 Pic{"triggers/reset.png", {372, 632, 124, 36}},
                 Pic{"triggers/save.png", {830, 632, 125, 36}},
                 Pic{"triggers/reset.png", {988, 632, 124, 36}},
                 Pic{"map/quit.png", {1206, 668, 38, 35}},
                 Name({1038, 26, 202, 26})});
  for (QPoint at : {QPoint(204, 166), QPoint(569, 166), QPoint(300, 410), QPoint(502, 574),
                    QPoint(822, 166), QPoint(1186, 166), QPoint(1118, 410), QPoint(911, 574)})
    items.push_back(Pic{"triggers/info.png", {at, QSize(17, 18)}});
  if (help) items.push_back(Pic{help, {436, 270, 576, 221}});
  return items;
}

std::vector<Item> MappingItems(bool macro_on) {
  std::vector<Item> items = Tabs(0);
  const struct {
    const char* cell;
    QRect rect;
  } cells[] = {{"map/mapchar/cross.png", {158, 124, 78, 41}}, {"map/mapchar/cir.png", {158, 186, 78, 41}},
               {"map/mapchar/square.png", {158, 248, 78, 40}}, {"map/mapchar/tri.png", {158, 308, 77, 41}},
               {"map/mapchar/right.png", {158, 369, 78, 41}}, {"map/mapchar/up.png", {158, 429, 77, 41}},
               {"map/mapchar/left.png", {158, 492, 77, 40}}, {"map/mapchar/down.png", {158, 553, 77, 41}},
               {"map/mapchar/l1.png", {376, 124, 78, 41}}, {"map/mapchar/r1.png", {376, 186, 78, 41}},
               {"map/mapchar/l2.png", {376, 248, 78, 41}}, {"map/mapchar/r2.png", {376, 308, 78, 41}},
               {"map/mapchar/l3.png", {376, 369, 78, 41}}, {"map/mapchar/r3.png", {376, 429, 78, 41}},
               {"map/mapchar/touch.png", {376, 492, 78, 40}}};
  for (const auto& c : cells) items.push_back(Pic{c.cell, c.rect});
  const char* back[] = {"map/mapchar/r1.png", "map/mapchar/l1.png", "map/mapchar/r2.png", "map/mapchar/l2.png"};
  const QRect back_rects[] = {{599, 248, 77, 40}, {599, 309, 77, 41}, {599, 370, 77, 40}, {599, 430, 77, 41}};
  for (int i = 0; i < 4; ++i)
    items.push_back(Pic{macro_on ? "map/mapchar/null.png" : back[i], back_rects[i]});
  const int combo_y[] = {250, 314, 376, 434};
  for (int i = 0; i < 4; ++i)
    items.push_back(TextCombo{"map/macor.png", {697, combo_y[i], 63, 30}, macro_on ? 1 : 0,
                              macro_on ? QStringLiteral("M%1").arg(i + 1) : QString()});
  Append(items, {Pic{"map/on.png", {597, 125, 45, 45}, 1}, Pic{"map/off.png", {656, 125, 45, 45}},
                 Pic{"map/on.png", {597, 184, 45, 45}, macro_on ? 1 : 0},
                 Pic{"map/off.png", {656, 184, 45, 45}, macro_on ? 0 : 1},
                 Pic{"map/edit.png", {715, 184, 45, 44}, macro_on ? 1 : 0},
                 Pic{"map/save.png", {498, 632, 125, 36}}, Pic{"map/reset.png", {654, 632, 124, 36}},
                 Pic{"map/quit.png", {1206, 668, 38, 35}}, Name({1038, 26, 212, 26})});
  return items;
}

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

std::vector<Item> MacroItems(bool editing) {
  std::vector<Item> items = Tabs(0);
  const int rows[] = {130, 188, 246, 304};
  for (int i = 0; i < 4; ++i) {
    items.push_back(Cells{"macro/macroedit.png", {344, rows[i], 542, 37}, 18, false,
                          i == 0 ? kMacroOne : (i == 1 ? kMacroTwo : std::vector<const char*>{})});
    items.push_back(Pic{"macro/modify.png", {921, rows[i] + 2, 124, 36}, editing && i == 0 ? 1 : 0});
  }
  items.push_back(Pic{"macro/quit.png", {1206, 668, 38, 35}});
  items.push_back(Name({1038, 26, 206, 26}));
  if (!editing) return items;
  Append(items, {Pic{"macro/macroset.png", {206, 368, 871, 315}},
                 Cells{"macro/macroedit.png", {414, 434, 343, 37}, 11, true,
                       {"macro/macrochar/cross.png", "macro/macrochar/add.png", "macro/macrochar/povlu.png"}},
                 Pic{"macro/add.png", {347, 436, 36, 35}},
                 ArrowCombo{"macro/combedit.png", "macro/medium.png", {791, 464, 97, 22}},
                 Cells{"macro/macroedit.png", {346, 524, 542, 37}, 18, false, kMacroOne},
                 Cells{"macro/macroedit.png", {346, 617, 542, 37}, 18, false, kMarks},
                 Pic{"macro/appen.png", {923, 435, 125, 36}}, Pic{"macro/delete.png", {924, 480, 124, 36}},
                 Pic{"macro/delete.png", {923, 526, 125, 36}}, Pic{"macro/reset.png", {924, 570, 124, 36}},
                 Pic{"macro/save.png", {923, 618, 125, 36}}});
  return items;
}

std::vector<Item> GeneralItems(int language, bool notice) {
  std::vector<Item> items = Tabs(4);
  Append(items, {Slider{"general/lightslider.png", "general/thumb.png", {238, 254, 274, 38}, false, 0.7},
                 Pic{"general/off.png", {240, 327, 66, 22}}, Pic{"general/slow.png", {310, 327, 66, 22}, 1},
                 Pic{"general/medium.png", {378, 327, 67, 22}}, Pic{"general/quick.png", {446, 327, 67, 22}},
                 Pic{"general/save.png", {191, 392, 125, 36}}, Pic{"general/reset.png", {347, 392, 124, 36}},
                 Slider{"general/sliderbkg.png", "general/thumb.png", {768, 378, 284, 36}, false, 0.5},
                 Slider{"general/sliderbkg.png", "general/thumb.png", {768, 446, 284, 36}, false, 0.9},
                 Pic{"general/test.png", {1066, 380, 61, 31}}, Pic{"general/test.png", {1066, 448, 61, 31}, 1},
                 Pic{"general/lvibcolor.png", {718, 265, 100, 100}, 2},
                 Pic{"general/rvibcolor.png", {1007, 265, 100, 100}, 4},
                 Pic{"general/save.png", {770, 498, 125, 36}}, Pic{"general/reset.png", {926, 498, 124, 36}},
                 Pic{"main/website.png", {770, 602, 299, 44}},
                 Pic{"general/firmwareupdate.png", {136, 578, 212, 80}},
                 Label{{446, 596, 76, 48}, "1.52", 20, false},
                 Pic{"general/quit.png", {1206, 668, 38, 35}}});
  if (notice)
    items.push_back(Label{{194, 684, 468, 20}, QString::fromUtf8(kCodeTexts[language].notice), 15, false});
  return items;
}

std::vector<Item> LibraryItems(int language, bool zelvo, bool confirm) {
  const int dx = zelvo ? 2 : 0;
  std::vector<Item> items{Pic{"mypro/cancel.png", {886, 105, 42, 42}},
                          List{{zelvo ? 420 : 422, 153, zelvo ? 509 : 507, 413}, 32,
                               zelvo ? QStringList{"Zelvo_FPS", "Zelvo_Racing", "Zelvo_Sport"} : kNames, 1,
                               false}};
  if (!confirm) return items;
  const CodeTexts& t = kCodeTexts[language];
  const int y = t.confirm_y_my ? t.confirm_y_my + (zelvo ? 1 : 0) : (zelvo ? 570 : 569);
  Append(items, {Label{{422, y, 184, 50}, QString::fromUtf8(t.confirm).replace("\\n", "\n"), t.confirm_px, true,
                       Qt::AlignLeft | Qt::AlignTop},
                 Pic{"mypro/quityes.png", {608 + dx, 575 + (zelvo ? 1 : 0), 125, 36}},
                 Pic{"mypro/quitno.png", {756 + dx, 575 + (zelvo ? 1 : 0), 125, 36}}});
  return items;
}

std::vector<Item> NameItems(bool create, const char* warning) {
  std::vector<Item> items{
      Edit{create ? QRect(460, 340, 430, 26) : QRect(464, 344, 426, 24), QStringLiteral("Fps_fast")},
      Pic{"editpf/save.png", {612, 416, 125, 36}}, Pic{"editpf/cancel.png", {886, 219, 42, 42}}};
  if (warning) items.push_back(Pic{warning, create ? QRect(468, 278, 432, 43) : QRect(454, 280, 432, 43)});
  return items;
}

std::vector<Item> DownloadItems(int language, bool waiting) {
  std::vector<Item> items{Pic{"mypro/cancel.png", {886, 105, 42, 42}},
                          Pic{"download/download.png", {794, 575, 124, 36}}};
  if (waiting) {
    const CodeTexts& t = kCodeTexts[language];
    items.push_back(Label{{516, 334, 358, 82}, QString::fromUtf8(t.wait), t.wait_px, true, Qt::AlignLeft | Qt::AlignTop});
    return items;
  }
  items.push_back(List{{422, 150, 508, 414}, 30, {"Pro_FPS", "Racing_2025", "Sport_Soccer", "Fighting"}, 1, true});
  items.push_back(Pic{"download/downloading_06.png", {422, 566, 366, 50}});
  return items;
}

std::vector<Layout> Layouts(int language) {
  std::vector<Layout> all;
  const auto mask = "main/mainbkgmask.jpg";
  all.push_back({"main", "main/nsbackg.jpg", {}, MainItems()});
  all.push_back({"main-quit", mask, {"main/quitmain.png"},
                 {Pic{"main/quityes.png", {531, 370, 125, 36}}, Pic{"main/quitno.png", {685, 370, 125, 36}}}});
  all.push_back({"main-write-ok", mask, {"main/writesucess.png"}, {Pic{"main/writeok.png", {612, 425, 125, 36}}}});
  all.push_back({"main-write-failed", mask, {"main/writefailed.png"}, {Pic{"main/writeok.png", {612, 425, 125, 36}}}});
  all.push_back({"startup", "init/initbackg.jpg", {}, {Pic{"init/next.png", {1214, 664, 38, 35}}}});
  all.push_back({"startup-not-detected", "init/initbackg.jpg", {"init/notdetected.png"},
                 {Pic{"init/notquit.png", {612, 420, 125, 36}}}});
  std::vector<Item> controller{Pic{"controller/cancel.png", {886, 100, 42, 42}}};
  for (int i = 0; i < 4; ++i)
    controller.push_back(Label{{500, std::array{166, 215, 263, 312}[std::size_t(i)], 386, 42},
                               QStringLiteral("Default%1").arg(i), 26, true});
  all.push_back({"library-controller", mask, {"controller/controller.png"}, controller});
  all.push_back({"library-my", mask, {"mypro/myprofiles.png"}, LibraryItems(language, false, false)});
  all.push_back({"library-my-delete", mask, {"mypro/myprofiles.png"}, LibraryItems(language, false, true)});
  all.push_back({"library-zelvo-delete", mask, {"zelvo/zelvoprofilesbkg.png"}, LibraryItems(language, true, true)});
  all.push_back({"name-create", mask, {"createpf/createprofile.png"}, NameItems(true, nullptr)});
  all.push_back({"name-create-exists", mask, {"createpf/createprofile.png"}, NameItems(true, "editpf/warning.png")});
  all.push_back({"name-rename-refused", mask, {"editpf/editprofile.png"}, NameItems(false, "editpf/warning2.png")});
  all.push_back({"download-wait", mask, {"download/downloadprofiles.png"}, DownloadItems(language, true)});
  all.push_back({"download-list", mask, {"download/downloadprofiles.png"}, DownloadItems(language, false)});
  all.push_back({"download-done", mask, {"download/downloadprofiles.png"},
                 {Pic{"mypro/cancel.png", {886, 105, 42, 42}}, Pic{"download/download.png", {794, 575, 124, 36}},
                  List{{422, 150, 508, 414}, 30, {"Pro_FPS", "Racing_2025"}, 0, true},
                  Pic{"download/download-successful.png", {422, 566, 366, 50}}}});
  for (const char* page : {"download/contacserverfail.png", "download/faileddownload.png"})
    all.push_back({page == std::string_view("download/faileddownload.png") ? "download-failed" : "download-no-server",
                   mask, {page}, {Pic{"main/writeok.png", {612, 420, 125, 36}}}});
  std::vector<Item> curve = CurveItems(false);
  Append(curve, CurveSensitivity(language));
  all.push_back({"curve", "right3d/r3dbkg.jpg", {}, curve});
  std::vector<Item> curve_help = CurveItems(true);
  Append(curve_help, CurveSensitivity(language));
  all.push_back({"curve-help", "right3d/r3dbkg.jpg", {}, curve_help});
  std::vector<Item> curve_save = SaveAnswers(530);
  curve_save.push_back(Pic{"main/general.png", {0, 537, 47, 181}});
  curve_save.push_back(Pic{"right3d/actchannelbg.png", {1028, 156, 64, 33}});
  curve_save.push_back(Slider{"right3d/actchannel.png", "right3d/actthumb.png", {1033, 161, 53, 23}, false, 1.0});
  Append(curve_save, CurveSensitivity(language));
  all.push_back({"curve-save", "savedata/r3dsave.jpg", {"savedata/savedata.png"}, curve_save});
  all.push_back({"triggers", "triggers/triggers.jpg", {}, TriggerItems(nullptr)});
  all.push_back({"triggers-help-low", "triggers/triggers.jpg", {}, TriggerItems("triggers/l-help3.png")});
  all.push_back({"triggers-help-high", "triggers/triggers.jpg", {}, TriggerItems("triggers/r-help4.png")});
  std::vector<Item> trig_save = SaveAnswers(531);
  Append(trig_save, Tabs(0));
  trig_save.push_back(Name({1038, 26, 202, 26}));
  all.push_back({"triggers-save", "savedata/triggerssave.jpg", {"savedata/savedata.png"}, trig_save});
  all.push_back({"mapping", "map/mapft.jpg", {"map/mapx.png"}, MappingItems(false)});
  all.push_back({"mapping-macro-on", "map/mapft.jpg", {"map/mapm2.png", "map/unenable.png"}, MappingItems(true)});
  std::vector<Item> map_save = SaveAnswers();
  map_save.push_back(Pic{"main/general.png", {0, 537, 47, 181}});
  all.push_back({"mapping-save", "savedata/mapsave.jpg", {"savedata/savedata.png"}, map_save});
  all.push_back({"macro", "macro/macrobkg.jpg", {}, MacroItems(false)});
  all.push_back({"macro-edit", "macro/macrobkg.jpg", {}, MacroItems(true)});
  std::vector<Item> macro_save = SaveAnswers();
  Append(macro_save, Tabs(0));
  all.push_back({"macro-save", "savedata/macrosave.jpg", {"savedata/savedata.png"}, macro_save});
  all.push_back({"general", "general/general_bkg.jpg", {}, GeneralItems(language, true)});
  all.push_back({"general-save", "savedata/generasave.jpg", {"savedata/savedata.png"}, SaveAnswers()});
  all.push_back({"general-quit", "savedata/generasave.jpg", {"main/quitmain.png"}, SaveAnswers()});
  const Pic ok{"general/firmware/ok.png", {612, 420, 125, 36}};
  const std::vector<Item> fw_answers{Pic{"savedata/savedata-yes.png", {532, 420, 125, 36}},
                                     Pic{"savedata/savedata-no.png", {686, 420, 125, 36}}};
  const struct {
    const char* state;
    const char* overlay;
    std::vector<Item> items;
  } firmware[] = {
      {"firmware-contacting", "general/firmware/contacserver.png", {}},
      {"firmware-no-server", "general/firmware/contacserverfail.png", {ok}},
      {"firmware-question", "general/firmware/newfirmware.png", fw_answers},
      {"firmware-latest", "general/firmware/controllerislast.png", {ok}},
      {"firmware-flashing", "general/firmware/updatafwmode.png", {Progress{{458, 416, 432, 42}, 0.4}}},
      {"firmware-success", "general/firmware/updatesuccess.png", {ok}},
      {"firmware-failed", "general/firmware/fwdatafail.png", {ok}},
      {"firmware-not-found", "general/firmware/devicenotfound.png", {ok}},
  };
  for (const auto& f : firmware) all.push_back({f.state, "savedata/generasave.jpg", {f.overlay}, f.items});
  return all;
}

// Kind of each picture, for cutting strips into their parts.
const QHash<QString, Kind>& Kinds() {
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
  Composer(QString base, QPainter& painter) : base_(std::move(base)), p_(painter) {}

  [[nodiscard]] QImage Load(const char* name) {
    QImage image(base_ + QString::fromLatin1(name));
    if (image.isNull()) missing_ << QString::fromLatin1(name);
    return image;
  }
  [[nodiscard]] const QStringList& missing() const { return missing_; }

  // Source rectangle of part `part` of a strip, by the cut each control uses.
  static QRect PartOf(const QImage& image, Kind kind, int part) {
    const int parts = PartCount(kind);
    const int w = image.width();
    if (parts <= 1) return image.rect();
    int x0 = 0;
    int x1 = w;
    if (parts == 2) {
      x0 = part == 0 ? 0 : w / 2;
      x1 = part == 0 ? w / 2 : w;
    } else if (parts == 3) {
      const int a = int(w * 0.333333 + 0.5);
      const int b = int(w * 0.666666 + 0.5);
      x0 = part == 0 ? 0 : (part == 1 ? a : b);
      x1 = part == 0 ? a : (part == 1 ? b : w);
    } else {
      x0 = int(w * 0.2 * part + 0.5);
      x1 = part == parts - 1 ? w : int(w * 0.2 * (part + 1) + 0.5);
    }
    return {x0, 0, x1 - x0, image.height()};
  }

  void operator()(const Pic& item) {
    const QImage image = Load(item.name);
    if (image.isNull()) return;
    const Kind kind = Kinds().value(QString::fromLatin1(item.name), Kind::Single);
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
      t = QRect(s.rect.left(), s.rect.top() + int((s.rect.height() - th) * s.at + 0.5), s.rect.width(), th);
    } else {
      const int side = s.rect.height();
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
    const int tw = h < thumb.height() ? int(thumb.width() / double(thumb.height() / h) + 0.5) : thumb.width();
    const int a = int((r.width() - tw) * s.low + 0.5);
    const int c = int((r.width() - tw) * s.high + 0.5) + tw;
    p_.drawImage(r, channel);
    const double fx = double(fill.width()) / r.width();
    p_.drawImage(QRect(r.left(), r.top(), a, h), fill, QRect(0, 0, int(a * fx + 0.5), fill.height()));
    p_.drawImage(QRect(r.left() + c, r.top(), r.width() - c, h), fill,
                 QRect(int(c * fx + 0.5), 0, fill.width() - int(c * fx + 0.5), fill.height()));
    p_.drawImage(QRect(r.left() + a, r.top(), tw, h), thumb);
    p_.drawImage(QRect(r.left() + c - tw, r.top(), tw, h), thumb);
  }

  void operator()(const Label& l) {
    p_.setFont(TextFitter::MakeFont(l.px, l.bold));
    p_.setPen(l.colour);
    p_.drawText(l.rect, int(l.align) | Qt::TextWordWrap, l.text);
  }

  void operator()(const Cells& c) {
    const QImage bg = Load(c.background);
    if (!bg.isNull()) p_.drawImage(c.rect, bg, PartOf(bg, Kind::TwoState, c.selected ? 1 : 0));
    for (int i = 0; i < int(c.cells.size()) && i < c.count; ++i) {
      const QImage cell = Load(c.cells[std::size_t(i)]);
      if (cell.isNull()) continue;
      const int x0 = i * c.rect.width() / c.count;
      const int x1 = (i + 1) * c.rect.width() / c.count;
      p_.drawImage(QRect(c.rect.left() + x0, c.rect.top() + 4, x1 - x0, c.rect.height() - 7), cell);
    }
  }

  void operator()(const List& l) {
    const QImage on = l.marks ? Load("download/tick-on.png") : QImage();
    const QImage off = l.marks ? Load("download/tick-off.png") : QImage();
    p_.setFont(TextFitter::MakeFont(30, true));
    for (int i = 0; i < int(l.items.size()); ++i) {
      const QRect row(l.rect.left(), l.rect.top() + (l.marks ? 2 : 0) + i * l.item_height, l.rect.width(),
                      l.item_height);
      const int text_x = l.marks ? l.item_height : 0;
      const QRect text = row.adjusted(text_x, 0, 0, 0);
      p_.setPen(Qt::black);
      p_.drawText(text.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, l.items[i]);
      p_.setPen(i == l.selected ? kAccent : QColor(250, 250, 250));
      p_.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, l.items[i]);
      if (l.marks) {
        const QImage& mark = i == l.selected ? on : off;
        const int top = l.rect.top() + i * l.item_height;
        if (!mark.isNull())
          p_.drawImage(QRect(QPoint(l.rect.left() + 1, top + 4), QPoint(l.rect.left() + l.item_height - 2, top + l.item_height)), mark);
      }
    }
  }

  void operator()(const Edit& e) {
    p_.fillRect(e.rect, Qt::white);
    p_.setPen(QColor(120, 120, 120));
    p_.drawRect(e.rect.adjusted(0, 0, -1, -1));
    p_.setFont(TextFitter::MakeFont(e.rect.height() - 6, false));
    p_.setPen(Qt::black);
    p_.drawText(e.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, e.text);
  }

  void operator()(const Progress& pr) {
    p_.fillRect(pr.rect, QColor(230, 230, 230));
    p_.fillRect(QRect(pr.rect.topLeft(), QSize(int(pr.rect.width() * pr.done), pr.rect.height())).adjusted(1, 1, 0, -1),
                QColor(6, 176, 37));
    p_.setPen(QColor(188, 188, 188));
    p_.drawRect(pr.rect.adjusted(0, 0, -1, -1));
  }

  void operator()(const CurvePlot&) {
    p_.setRenderHint(QPainter::Antialiasing);
    const QRect r(830, 188, 426, 310);
    const int left = r.left() + 60, right = r.right() - 60, top = r.top() + 40, bottom = r.bottom() - 40;
    const int w = right - left, h = bottom - top;
    const int y1 = int(h * 0.33), y2 = int(h * 0.66);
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
    p_.drawEllipse(c, q * d.width() * 0.01, q * d.height() * 0.01);
  }

  void operator()(const ArrowCombo& a) {
    const QImage frame = Load(a.frame);
    const QImage item = Load(a.item);
    if (!frame.isNull())
      p_.drawImage(a.rect.adjusted(1, 0, -1, 0), frame, PartOf(frame, Kind::TwoState, 0));
    if (!item.isNull()) {
      const QRect src = PartOf(item, Kind::TwoState, 0);
      p_.drawImage(QRect(a.rect.left(), a.rect.top() + 9, src.width(), src.height()), item, src);
    }
  }

  void operator()(const TextCombo& c) {
    const QImage image = Load(c.picture);
    if (!image.isNull()) p_.drawImage(c.rect, image, PartOf(image, Kind::ThreePart, c.part));
    // As the control prints it: light text, padded from the left edge, dim in the disabled look.
    p_.setFont(TextFitter::MakeFont(18, false));
    p_.setPen(c.part == 0 ? kTextDisabled : kTextPrimary);
    p_.drawText(c.rect.topLeft() + QPoint(8, 5 + 18), c.text);
  }

 private:
  QString base_;
  QPainter& p_;
  QStringList missing_;
};

QImage Compose(const QString& res_dir, const Layout& layout, int language, QStringList* missing) {
  const QString base = res_dir + QLatin1Char('/') +
                       QString::fromUtf8(kLanguageFolders[std::size_t(language)].data()) + QLatin1Char('/');
  QImage screen(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
  screen.fill(Qt::black);
  QPainter p(&screen);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  Composer composer(base, p);
  if (const QImage bg = composer.Load(layout.background); !bg.isNull()) p.drawImage(screen.rect(), bg);
  for (const char* overlay : layout.overlays)
    if (const QImage o = composer.Load(overlay); !o.isNull()) p.drawImage(screen.rect(), o);
  for (const Item& item : layout.items) std::visit(composer, item);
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
  if (language < 0 || language >= kLanguageCount) return {};
  for (const Layout& l : Layouts(language)) {
    if (state != QLatin1String(l.state)) continue;
    QStringList missing;
    QImage image = Compose(res_dir, l, language, &missing);
    return missing.isEmpty() ? image : QImage();
  }
  return {};
}

QStringList WriteScreenCompositions(const QString& res_dir, const QString& out_dir, int threads) {
  constexpr int kPngQuality = 60;  // lighter compression: these are review images, written often
  std::atomic<int> next{0};
  std::mutex errors_mutex;
  QStringList errors;
  auto worker = [&] {
    for (int language = next++; language < kLanguageCount; language = next++) {
      const QString folder = QString::fromUtf8(kLanguageFolders[std::size_t(language)].data());
      QDir().mkpath(out_dir + QLatin1Char('/') + folder);
      QStringList local;
      for (const Layout& l : Layouts(language)) {
        QStringList missing;
        const QImage image = Compose(res_dir, l, language, &missing);
        for (const QString& m : missing) local << QStringLiteral("%1 %2: missing %3").arg(folder, l.state, m);
        const QString path = QStringLiteral("%1/%2/%3.png").arg(out_dir, folder, QLatin1String(l.state));
        if (!image.save(path, "PNG", kPngQuality)) local << QStringLiteral("cannot write %1").arg(path);
      }
      const std::lock_guard lock(errors_mutex);
      errors << local;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  errors.sort();
  return errors;
}

}  // namespace skin
