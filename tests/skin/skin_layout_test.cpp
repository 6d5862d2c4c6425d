// The layout tables against the picture generator: every picture a table names is one the
// generator draws, and at the size of the control that shows it, so no screen stretches a picture
// drawn for another size. The few controls that do stretch theirs are listed with the reason.
#include "picture_recipe.h"
#include "screen_backgrounds.h"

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

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using halvex::layout::Row;
using halvex::layout::SkinFileName;

// One screen's layout table plus the pictures it shows that no row carries, such as backgrounds,
// overlays and thumbs; a row's own picture may be empty.
struct Screen {
  const char* name;
  std::span<const Row> rows;
  std::vector<std::string_view> pictures;  // backgrounds, overlays, thumbs ... of the screen
};

// Built afresh on each call. Help pictures and download frames are sampled by index (the first and
// fourth help picture, frames 0 and 10) rather than listed whole, and "tabs" contributes only its
// rows.
std::vector<Screen> Screens() {
  namespace l = halvex::layout;
  return {
      {"main", l::main_screen::kControls,
       {l::main_screen::kBackground, l::main_screen::kQuitQuestion, l::main_screen::kActivationSuccess,
        l::main_screen::kActivationFailure}},
      {"startup", l::startup::kControls, {l::startup::kBackground, l::startup::kNotDetected}},
      {"tabs", l::tab_strip::kControls, {}},
      {"curve", l::curve::kControls,
       {l::curve::kBackground, l::curve::kPromptBackground, l::curve::kCurveThumb, l::curve::kSwitchThumb,
        l::curve::kSpinDown, l::curve::kHelpPictures[0], l::curve::kHelpPictures[3], l::save_prompt::kOverlay}},
      {"triggers", l::triggers::kControls,
       {l::triggers::kBackground, l::triggers::kPromptBackground, l::triggers::kThumb, l::triggers::kL2Fill,
        l::triggers::kR2Fill, l::triggers::kHelpPictures[0], l::triggers::kHelpPictures[3]}},
      {"mapping", l::mapping::kControls,
       {l::mapping::kBackground, l::mapping::kPromptBackground, l::mapping::kDisabledLayer}},
      {"macro", l::macro::kControls, {l::macro::kBackground, l::macro::kPromptBackground, l::macro::kInputErrorPicture}},
      {"general", l::general::kControls, {l::general::kBackground, l::general::kPromptBackground, l::general::kThumb}},
      {"firmware", l::firmware::kControls,
       {l::firmware::kBackground, l::firmware::kContacting, l::firmware::kNoServer, l::firmware::kQuestion,
        l::firmware::kLatest, l::firmware::kFlashing, l::firmware::kSuccess, l::firmware::kFailed,
        l::firmware::kNotFound}},
      {"library-controller", l::library::controller::kControls,
       {l::library::kDimmedBackground, l::library::controller::kOverlay}},
      {"library-my", l::library::my::kControls, {l::library::my::kOverlay}},
      {"library-maker", l::library::maker::kControls, {l::library::maker::kOverlay}},
      {"name-create", l::naming::create::kControls,
       {l::naming::create::kOverlay, l::naming::kNameExists, l::naming::kNameRefused}},
      {"name-rename", l::naming::rename::kControls, {l::naming::rename::kOverlay}},
      {"download", l::download::kControls,
       {l::download::kOverlay, l::download::kNoServer, l::download::kFailed, l::download::kSuccess,
        l::download::kTickOn, l::download::kTickOff, l::download::kFrames[0], l::download::kFrames[10]}},
  };
}

// Converts the layout name through SkinFileName, then searches every recipe in turn. It returns
// null when the generator draws no picture of that name, which both tests below depend on.
const skin::PictureRecipe* Recipe(std::string_view picture) {
  const std::string file = SkinFileName(picture);
  for (const skin::PictureRecipe& recipe : skin::AllPictures())
    if (recipe.name == file) return &recipe;
  return nullptr;
}

// For each screen, collects the extra pictures and every non-empty row picture, and requires a
// recipe for each; the trace names the screen that failed.
TEST(SkinLayout, EveryPictureATableNamesIsDrawnByTheGenerator) {
  for (const Screen& screen : Screens()) {
    SCOPED_TRACE(screen.name);
    std::vector<std::string_view> names = screen.pictures;
    for (const Row& row : screen.rows)
      if (!row.picture.empty()) names.push_back(row.picture);
    for (std::string_view name : names) EXPECT_NE(Recipe(name), nullptr) << name;
  }
}

// Controls that show a picture drawn for another size, and why that is right.
struct Stretched {
  // Must equal a Screen's name exactly, or the entry never matches.
  const char* screen;
  // The Row id of the control on that screen.
  int id;
  // Read only by people; no code checks it.
  const char* why;
};
// Each entry exempts one control, identified by screen and id, from the size check below.
const Stretched kStretched[] = {
    {"main", 1009, "the main screen's tabs sit a pixel off the editors' strip; one picture serves both"},
    {"main", 1097, "as 1009"},
    {"main", 1098, "as 1009"},
    {"main", 1185, "the web-site button is drawn for the general settings screen's larger place"},
    {"curve", 1136, "a spin control shows its two arrow pictures in its upper and lower half"},
    {"curve", 1139, "as 1136"},
    {"curve", 1140, "as 1136"},
    {"curve", 1189, "as 1136"},
    {"macro", 1096, "the step row uses the 18-cell row picture over 11 cells"},
    {"macro", 1210, "the combo draws its frame one pixel in from each side"},
    {"macro", 1217, "the two delete buttons differ by a pixel in width; one picture serves both"},
};

// Turns screen into a string_view so the names are compared by content; comparing the two char
// pointers would depend on where the literals are stored.
bool IsStretched(const char* screen, int id) {
  for (const Stretched& s : kStretched)
    if (std::string_view(s.screen) == screen && s.id == id) return true;
  return false;
}

// Exactly one of "drawn at this control's size" and "listed in kStretched" must hold for each row.
// An unlisted size mismatch fails, and so does a listed control whose sizes now match, so stale
// entries cannot linger. For example, a 45 x 44 control with a 45 x 44 recipe passes only if it is
// not listed.
TEST(SkinLayout, PicturesAreDrawnAtTheSizeOfTheControlThatShowsThem) {
  for (const Screen& screen : Screens()) {
    for (const Row& row : screen.rows) {
      if (row.picture.empty()) continue;
      const skin::PictureRecipe* recipe = Recipe(row.picture);
      if (recipe == nullptr) continue;  // reported by the test above
      // Only width and height are compared; the control's position plays no part.
      const QSize control(row.rect.w, row.rect.h);
      const bool same = recipe->control == control;
      EXPECT_NE(same, IsStretched(screen.name, row.id))
          << screen.name << " control " << row.id << " " << row.picture << ": control " << control.width() << "x"
          << control.height() << ", picture drawn for " << recipe->control.width() << "x" << recipe->control.height();
    }
  }
}

// The back-button switches are one thing shown on two screens: both draw their labels from the
// same texts, and assistive technology hears the same names on both.
TEST(SkinLayout, TheBackButtonSwitchesHaveOneNameOnTheMainAndTheMappingScreen) {
  // Both label keys must appear in the main and in the mapping background key lists, so the two
  // screens draw these labels from the same texts.
  for (const std::string_view key : {std::string_view("main.back_buttons"), std::string_view("main.back_macros")}) {
    EXPECT_NE(std::find(skin::kMainBackgroundKeys.begin(), skin::kMainBackgroundKeys.end(), key),
              skin::kMainBackgroundKeys.end()) << key;
    EXPECT_NE(std::find(skin::kMappingBackgroundKeys.begin(), skin::kMappingBackgroundKeys.end(), key),
              skin::kMappingBackgroundKeys.end()) << key;
  }
  namespace main_table = halvex::layout::main_screen;
  namespace map = halvex::layout::mapping;
  // Each pair is the same switch on the two screens: the first id is a halvex IDC constant from
  // the main table, the second an id from the mapping layout.
  const std::pair<int, int> same[] = {{halvex::IDC_SHORTCUTS_ON, map::kShortcutsOn},
                                      {halvex::IDC_SHORTCUTS_OFF, map::kShortcutsOff},
                                      {halvex::IDC_MACRO_ON, map::kMacroOn},
                                      {halvex::IDC_MACRO_OFF, map::kMacroOff}};
  for (const auto& [main_id, map_id] : same) {
    // Looks up each id in its own table and requires the two rows to carry the same name.
    EXPECT_EQ(halvex::layout::At(main_table::kControls, main_id).name, halvex::layout::At(map::kControls, map_id).name);
  }
}

}  // namespace
