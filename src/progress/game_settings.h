#pragma once
// The player's settings as the settings page of the menu and the pause menu of the levels both
// edit them: the saved keys, the formulas from slider positions to applied values, and the
// routines that apply a stored value to the mixer, the quality settings and the pages' widgets.
// Both pages go through these so that a level applies exactly what the menu stored.
//
// Keys (floats unless marked): three volume slider positions and their decibel levels, the
// one-hot graphics preset (texts "On"/"Off"), the touch-sensitivity slider with the four look
// speeds derived from it, the resolution slider and the screen width it is measured against.

#include "platform/core/core.h"
#include "platform/ui/ui_sprite.h"
#include "progress/saved_keys.h"

#include <array>
#include <string>

namespace fps {

class AudioMixer;
class Button;
class Slider;
class Text;

namespace game_settings {

// ---- volumes ------------------------------------------------------------------------------------

struct VolumeRow {
    const char* slider_key;       // the slider's position, 0..1
    const char* decibel_key;      // 20·log10 of it
    const char* mixer_parameter;  // the exposed level the decibels go to
};
inline constexpr std::array<VolumeRow, 3> kVolumes{{
    {saved_key::MasterVolumeSliderValue, saved_key::MasterVolumeValue, "MasterAudioVol"},
    {saved_key::MusicVolumeSliderValue, saved_key::MusicVolumeValue, "MusicAudioVol"},
    {saved_key::SFXVolumeSliderValue, saved_key::SFXVolumeValue, "SFXAudioVol"},
}};
enum VolumeIndex : std::size_t { kMaster = 0, kMusic = 1, kSFX = 2 };

// The quietest level a slider can ask for: the mixer's own floor. A slider at or below
// kSilentSliderValue (0 included, where the formula gives minus infinity) maps to it, so the
// stored level is always a finite number.
inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kSilentSliderValue = 0.0001f;  // 20·log10 of it is kSilentDecibels
float decibels_of(float slider_value);

// The volume sliders in table order (master, music, SFX); any may be null.
using VolumeSliders = std::array<Slider*, 3>;

// How a page sets its widgets from the store: the menu's settings page lets the widgets call
// their handlers as always (Notify); a level's pause page only shows what is stored (Quiet), so
// that it writes back nothing but what the player changes there.
enum class WidgetUpdate { Notify, Quiet };

// The mixer levels from the stored decibels, the sliders from the stored positions; a key that is
// not stored reads as its first-run value (kFirstRun). The mixer may be null.
void apply_stored_volumes(AudioMixer* mixer, const VolumeSliders& sliders,
                          WidgetUpdate update = WidgetUpdate::Notify);
// A slider moved to v: mixer level, slider, and both keys.
void change_volume(const VolumeRow& row, float v, AudioMixer* mixer, Slider* slider);

// ---- graphics presets ------------------------------------------------------------------------

struct PresetRow {
    const char* key;  // holds "On" for the chosen preset
    int anti_aliasing;
    int texture_limit;
    float lod_bias;
};
inline constexpr std::array<PresetRow, 3> kPresets{{
    {saved_key::HighGraphic, 0, 0, 3.0f},
    {saved_key::MediumGraphic, 0, 0, 2.6f},
    {saved_key::LowGraphic, 0, 1, 2.5f},
}};
enum PresetIndex : std::size_t { kHigh = 0, kMedium = 1, kLow = 2 };

// The preset buttons in preset order (high, medium, low); any may be null.
using PresetButtons = std::array<Button*, 3>;

// The preset's quality values; its button gets the green sprite, the others the gray one. `who`,
// whose fields are named HighGraphicButton, MediumGraphicButton and LowGraphicButton, reports a
// button without an image.
void apply_preset(std::size_t chosen, const PresetButtons& buttons, const AssetRef<Sprite>& green,
                  const AssetRef<Sprite>& gray, const Component& who);
// Stores "On" under the chosen key and "Off" under the two others.
void store_preset(std::size_t chosen);
// True when the preset's key reads exactly "On".
bool preset_is_on(std::size_t preset);

// ---- sensitivity ----------------------------------------------------------------------------------

struct SensitivityRow {
    const char* key;
    float factor;  // times the slider
};
inline constexpr std::array<SensitivityRow, 5> kSensitivities{{
    {saved_key::FPSSensitivityValue, 2.0f},
    {saved_key::HelicopterSensitivityValue, 2.5f},
    {saved_key::TankSensitivityValue, 1.0f},
    {saved_key::DroneSensitivityValue, 0.6f},
    {saved_key::MainSensitivitySliderValue, 1.0f},
}};

struct LookSpeeds {
    float fps = 0;
    float helicopter = 0;
    float tank = 0;
    float drone = 0;
    float slider = 0;
};
// Each speed as stored, or as the first-run sensitivity gives it when its key is not stored.
LookSpeeds stored_look_speeds();
// Stores the four derived speeds and the slider value s, in table order, and returns them.
LookSpeeds store_sensitivity(float s);
// "1.0X".
std::string sensitivity_text(float s);

// ---- resolution -------------------------------------------------------------------------------------

// The width the resolution scale is measured against: 1050 pixels give scale 1 at slider 1.
inline constexpr float kReferenceWidth = 1050.0f;

// Sets `slider` (when there is one) to the stored "ResolutionSliderValue", stores
// kReferenceWidth / "DefaultScreenWidth" in `dpi_scale_factor` and sets the fixed-DPI factor to
// that times the slider's resulting value (the stored value without a slider). `who` names the
// caller in warnings. A store without a screen width (a level started before the menu ever
// ran) is measured against the current screen width instead; a factor that still comes out
// unusable is reported and the quality setting left as it is.
void apply_resolution_scale(Slider* slider, float& dpi_scale_factor, const Component& who,
                            WidgetUpdate update = WidgetUpdate::Notify);

// ---- first-run values -------------------------------------------------------------------------------

// The settings of a player who never changed them. The menu stores them on its first run; a level
// started before the menu ever ran (nothing stored) reads them in place of the keys it lacks, so
// that a level never plays muted or with the slowest look because a key was absent.
struct FirstRunSettings {
    float volume_slider;      // each of the three volume sliders (0 dB)
    std::size_t preset;       // the graphics preset that holds "On"
    float sensitivity;        // the touch-sensitivity slider (the look speeds follow from it)
    float resolution_slider;  // "ResolutionSliderValue"
};
inline constexpr FirstRunSettings kFirstRun{1.0f, kMedium, 1.0f, 1.05f};

// The stored float, or `first_run` when the key is not stored.
float stored_or(const char* key, float first_run);
// The preset whose key holds "On", else the first-run preset.
std::size_t stored_preset();

}  // namespace game_settings
}  // namespace fps
