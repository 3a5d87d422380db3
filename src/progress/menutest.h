#pragma once
// A test panel: a smoothed frame-time read-out drawn as an on-screen label, switches for
// anti-aliasing, post-processing and the lens flare, and screen-resolution toggles with a
// full-screen switch. Keys: "screen res index" (int) and "fullscreen" (int 1 or 0).

#include "platform/core/core.h"

#include <vector>

namespace fps {

class Button;
class Toggle;

class Menutest : public Component {
public:
    static constexpr float kAspect = 1.7777778f;  // height = width / kAspect

    Ref<Toggle> AntiAliasing0, PostPro, LensFlare;
    Ref<Button> Back;
    Ref<GameObject> PauseMenu, PostProObj, LensFlareObj;
    std::vector<Ref<Toggle>> resolutionToggles;
    std::vector<int> screenWidths;  // one per toggle
    int activeScreenResIndex = 0;
    float deltaTime = 0;  // smoothed frame time, seconds

    void awake() override;
    void update() override;
    void OnGUI();

    void SetScreenResolution(int i);
    void SetFullscreen(bool isFullscreen);

    static void reflect(TypeBuilder<Menutest>& t);
};

}  // namespace fps
