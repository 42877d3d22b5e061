// The button picture catalogue: the large touch buttons carry no text of
// their own, each shows a picture that holds its words, once per language
// in the language folder's "Bitmaps" subfolder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"

namespace lang {

inline constexpr int kFirstButtonPicture = 1;
inline constexpr int kLastButtonPicture = 73;

// Index 0 is never loaded.
inline constexpr std::array<std::string_view, 74> kButtonPictures = {{
    "PLACE HOLDER",
    "GRAPHIC_001_MAIN_TIMERS_BUTTON.BMP",
    "GRAPHIC_002_MAIN_TEMP_BUTTON.BMP",
    "GRAPHIC_003_MAIN_SETUP_BUTTON.BMP",
    "GRAPHIC_004_MAIN_VIEW_BUTTON.BMP",
    "GRAPHIC_005_MAIN_MC_BUTTON.BMP",
    "GRAPHIC_006_MAIN_AUTO_START_BUTTON.BMP",
    "GRAPHIC_007_LOAD_DELAY_BUTTON.BMP",
    "GRAPHIC_008_FAN_DELAY_BUTTON.BMP",
    "GRAPHIC_009_COOL_DOWN_TIMER_BUTTON.BMP",
    "GRAPHIC_010_OOG_TIMER_BUTTON.BMP",
    "GRAPHIC_011_UNLOAD_DELAY_BUTTON.BMP",
    "GRAPHIC_012_PLENUM_6_SP_BUTTON.BMP",
    "GRAPHIC_013_PLENUM_5_SP_BUTTON.BMP",
    "GRAPHIC_014_PLENUM_4_SP_BUTTON.BMP",
    "GRAPHIC_015_PLENUM_3_SP_BUTTON.BMP",
    "GRAPHIC_016_PLENUM_2_SP_BUTTON.BMP",
    "GRAPHIC_017_PLENUM_1_SP_BUTTON.BMP",
    "GRAPHIC_018_GRAIN_SP_BUTTON.BMP",
    "GRAPHIC_019_PLENUM_HI_TEMP_SP_BUTTON.BMP",
    "GRAPHIC_020_PLENUM_LO_TEMP_SP_BUTTON.BMP",
    "GRAPHIC_021_GRAIN_HI_TEMP_SP_BUTTON.BMP",
    "GRAPHIC_022_GRAIN_LO_TEMP_SP_BUTTON.BMP",
    "GRAPHIC_023_DRYING_MODE_BUTTON.BMP",
    "GRAPHIC_024_MC_SETUP_BUTTON.BMP",
    "GRAPHIC_025_UNLOAD_PARAMS_BUTTON.BMP",
    "GRAPHIC_026_TEMP_MANAGER_BUTTON.BMP",
    "GRAPHIC_027_BURNER_MODE_BUTTON.BMP",
    "GRAPHIC_028_CALIB_MOIST_SENSOR_BUTTON.BMP",
    "GRAPHIC_029_EXTENDED_SETUP_BUTTON.BMP",
    "GRAPHIC_030_DIAGNOSTICS_BUTTON.BMP",
    "GRAPHIC_031_BURNER_DIFF_BUTTON.BMP",
    "GRAPHIC_032_PRINTER_SETUP_BUTTON.BMP",
    "GRAPHIC_033_MRR_BUTTON.BMP",
    "GRAPHIC_034_SAMPLER_SETUP_BUTTON.BMP",
    "GRAPHIC_035_BPH_CALIB_BUTTON.BMP",
    "GRAPHIC_036_SET_DATE_TIME_BUTTON.BMP",
    "GRAPHIC_037_TEMP_SCALE_BUTTON.BMP",
    "GRAPHIC_038_DRYER_MODEL_BUTTON.BMP",
    "GRAPHIC_039_DATA_LOGGER_BUTTON.BMP",
    "GRAPHIC_040_USER_DEFAULTS_BUTTON.BMP",
    "GRAPHIC_041_SCREEN_EXIT_BUTTON.BMP",
    "GRAPHIC_042_TABLE_VIEW_BUTTON.BMP",
    "GRAPHIC_043_GRAPH_VIEW_BUTTON.BMP",
    "GRAPHIC_044_OWNERS_MANUAL_BUTTON.BMP",
    "GRAPHIC_045_HISTORY_BUTTON.BMP",
    "GRAPHIC_046_SYSTEM_INFO_BUTTON.BMP",
    "GRAPHIC_047_SOFTWARE_VERSION_BUTTON.BMP",
    "GRAPHIC_048_AS_GRAIN_SELECT_MENU_BUTTON.BMP",
    "GRAPHIC_049_AS_MOISTURE_SETTINGS_MENU_BUTTON.BMP",
    "GRAPHIC_050_AS_CORN_BUTTON.BMP",
    "GRAPHIC_051_AS_SOYBEAN_BUTTON.BMP",
    "GRAPHIC_052_AS_WHEAT_BUTTON.BMP",
    "GRAPHIC_053_AS_BARLEY_BUTTON.BMP",
    "GRAPHIC_054_AS_RICE_BUTTON.BMP",
    "GRAPHIC_055_AS_CANOLA_BUTTON.BMP",
    "GRAPHIC_056_AS_FLAX_BUTTON.BMP",
    "GRAPHIC_057_AS_HEMP_BUTTON.BMP",
    "GRAPHIC_058_AS_MILO_BUTTON.BMP",
    "GRAPHIC_059_AS_PISTACHIO_BUTTON.BMP",
    "GRAPHIC_060_AS_RYE_BUTTON.BMP",
    "GRAPHIC_061_AS_OATS_BUTTON.BMP",
    "GRAPHIC_062_AS_BEGIN_BUTTON.BMP",
    "GRAPHIC_063_CLEAR_BATCH_COUNT_BUTTON.BMP",
    "GRAPHIC_064_GRAPH_MOIST_IN_BUTTON.BMP",
    "GRAPHIC_065_GRAPH_GRAIN_TEMP_IN_BUTTON.BMP",
    "GRAPHIC_066_GRAPH_MOIST_OUT_BUTTON.BMP",
    "GRAPHIC_067_GRAPH_TEMP_OUT_BUTTON.BMP",
    "GRAPHIC_068_GRAPH_DRYER_TEMP_BUTTON.BMP",
    "GRAPHIC_069_GRAPH_METER_ROLLS_BUTTON.BMP",
    "GRAPHIC_070_PLENUM_2_LO_TEMP_SP_BUTTON.BMP",
    "GRAPHIC_071_PLENUM_2_HI_TEMP_SP_BUTTON.BMP",
    "GRAPHIC_072_WARNING_HELP_BUTTON.BMP",
    "GRAPHIC_073_AUTO_START_SETUP_BUTTON.BMP",
}};

// "Languages\XX\Bitmaps\<name>" for the selected language (relative to the
// disk prefix); empty for an index outside 1..73.
std::string ButtonPicturePath(int index);

// Loads picture `index` of the selected language (after
// `EnsureLanguageLoaded`). Nothing when the index is outside 1..73 or the
// file is missing or unreadable: the button then shows no picture.
std::optional<platform::draw::Surface> LoadButtonBitmap(int index);

// Paints a picture button: a plain copy of the picture into `button`, the
// picture's top-left at the rectangle's top-left, cut to the rectangle. The
// pressed, focused and disabled states look the same. Without a picture
// nothing is drawn.
void DrawPictureButton(platform::draw::Canvas& canvas, const platform::draw::Rect& button,
                       const platform::draw::Surface* picture);

}  // namespace lang
