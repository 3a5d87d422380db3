#pragma once
// The pause menu of the level scenes (the zombie scene sets `ZombieLevel`; the tutorial uses it
// too).
//
// When its object is created (awake) it applies the settings the menu stored: mixer levels,
// graphics preset, the four look speeds on whichever look controllers the level has, and the
// resolution scale; it writes no first-run defaults. Its buttons pause and resume the game,
// switch between the main buttons and the options page, whose handlers edit the same keys with
// the same formulas as the menu's settings page (game_settings.h), and leave the level through
// the scene loader. Optional references that are not set are skipped.

#include "platform/core/core.h"
#include "platform/ui/ui_sprite.h"
#include "progress/game_settings.h"

namespace fps {

class AudioMixer;
class Button;
class PostProcessProfile;
class Slider;
class Text;

class PauseMenuFirstlevelNew : public Component {
public:
    // ---- pages -----------------------------------------------------------------------------------
    Ref<GameObject> Pausemenu;        // the pause page
    Ref<GameObject> MainMenu;         // the level's on-screen control overlay (optional)
    Ref<GameObject> MainButtonsPage;  // the two pages of the pause page
    Ref<GameObject> OptionsPage;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> GunChangePage;  // the weapon-change page (optional)

    // ---- audio ------------------------------------------------------------------------------------
    AssetRef<AudioMixer> Mixer;
    Ref<Slider> MasterVolumeSlider, MusicVolumeSlider, SFXVolumeSlider;

    // ---- graphics ---------------------------------------------------------------------------------
    AssetRef<Sprite> GrayButtonRoundedFilled, GreenButtonRoundedFilled;
    Ref<Button> HighGraphicButton, MediumGraphicButton, LowGraphicButton;

    // ---- sensitivity and the look controllers it is applied to (each optional) ---------------------
    Ref<Slider> TouchSensitivitySlider;
    Ref<Text> TouchSensitivityText;
    Ref<GameObject> MainFPSCharacter;     // carries the first-person controller
    Ref<GameObject> HelicopterCharacter;  // carries a MouseRotator
    Ref<GameObject> DroneCharacter;       // carries a MouseRotator
    Ref<GameObject> TankCharacter;        // carries the tank orbit camera

    // ---- resolution ------------------------------------------------------------------------------------
    Ref<Slider> ResolutionSlider;     // optional
    float Screen_dpiScaleFactor = 0;  // 1050 / the stored screen width

    // ---- zombie scene post-processing -------------------------------------------------------------------
    bool ZombieLevel = false;
    Ref<GameObject> PostProObj;  // carries the post-processing volume
    AssetRef<PostProcessProfile> MainBloomPostPro, BloomLessPostPro;

    void awake() override;

    // ---- buttons -------------------------------------------------------------------------------------
    void PauseButton();
    void ResumeButton();
    void OptionsButton();
    void OptionsPageBackButton();
    void BackToMainMenuButton();
    void LoadLevel(int sceneIndex);
    void SetMasterVolumeLevel(float sliderValue);
    void SetMusicVolumeLevel(float sliderValue);
    void SetSFXVolumeLevel(float sliderValue);
    void HighQualityGraphic();
    void MediumQualityGraphic();
    void LowQualityGraphic();
    void SetTouchSensitivity();
    void SetResolution();

    // Switches the loading screen on and waits frame by frame until the load is done.
    Routine LoadAsynchronously(int sceneIndex);

    static void reflect(TypeBuilder<PauseMenuFirstlevelNew>& t);

private:
    void apply_preset(std::size_t preset);
    void choose_preset(std::size_t preset);
    void change_volume(std::size_t row, float v);
    void apply_look_speeds(const game_settings::LookSpeeds& speeds);
};

}  // namespace fps
