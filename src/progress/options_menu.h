#pragma once
// The settings page of the main menu, on an always-active object of the menu scene.
//
// When its object is created (awake) it writes the first-run defaults under their two guard
// keys, so every later scene finds them, and applies the stored settings to the mixer, the
// quality settings and its own widgets. Its handlers, bound to the page's controls, change one
// setting each; the tab buttons switch between the audio, graphics and help pages; every frame
// the menu music fades in until it plays at full volume. The keys and formulas are those of
// game_settings.h, shared with the pause menu of the levels.

#include "platform/core/core.h"
#include "platform/ui/ui_sprite.h"

namespace fps {

class AudioMixer;
class AudioSource;
class Button;
class Slider;
class Text;

class OptionsMenu : public Component {
public:
    // ---- tabs: button, unselected and selected label, highlight image, page ----------------------
    Ref<GameObject> AudioButton, AudioText1, AudioText2, AudioImage, AudioPage;
    Ref<GameObject> GraphicsButton, GraphicsText1, GraphicsText2, GraphicsImage, GraphicsPage;
    Ref<GameObject> HelpButton, HelpText1, HelpText2, HelpImage, HelpPage;

    // ---- graphics presets ---------------------------------------------------------------------------
    AssetRef<Sprite> GrayButtonRoundedFilled;   // unselected preset button
    AssetRef<Sprite> GreenButtonRoundedFilled;  // selected preset button
    Ref<Button> HighGraphicButton, MediumGraphicButton, LowGraphicButton;

    // ---- audio --------------------------------------------------------------------------------------
    AssetRef<AudioMixer> Mixer;
    Ref<AudioSource> BackGroundMainLoopTrack;  // the menu music
    float lerptime = 0;                        // music fade-in progress
    Ref<Slider> MasterVolumeSlider, MusicVolumeSlider, SFXVolumeSlider;

    // ---- sensitivity and resolution -------------------------------------------------------------------
    Ref<Slider> TouchSensitivitySlider;
    Ref<Text> TouchSensitivityText;
    Ref<Slider> ResolutionSlider;
    float Screen_dpiScaleFactor = 0;  // 1050 / the stored screen width

    void awake() override;
    void update() override;

    // ---- handlers --------------------------------------------------------------------------------------
    void AudioButtonClick();
    void GraphicsButtonClick();
    void HelpButtonClick();
    void HighQualityGraphic();
    void MediumQualityGraphic();
    void LowQualityGraphic();
    void SetMasterVolumeLevel(float sliderValue);
    void SetMusicVolumeLevel(float sliderValue);
    void SetSFXVolumeLevel(float sliderValue);
    void SetTouchSensitivity();
    void SetResolution();
    void ExitGame();

    static void reflect(TypeBuilder<OptionsMenu>& t);

private:
    void write_first_run_defaults();
    void apply_stored_settings();
    void select_tab(std::size_t tab);
    void apply_preset(std::size_t preset);
    void choose_preset(std::size_t preset);
    void change_volume(std::size_t row, float v);
};

}  // namespace fps
