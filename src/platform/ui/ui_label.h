#pragma once
// Immediate-mode on-screen labels.
//
// Components that draw labels register a method "OnGUI" (no argument). Once per frame, at the
// end of the frame (after destructions, before a finished scene load swaps), the label service
// clears the labels of the previous pass and calls "OnGUI" on every effectively enabled
// component of the active scene that registers it, in creation order; `gui_label` calls made
// there are kept until the next pass, so tests and the session runner read the labels of the
// frame that has just run. A call outside a pass logs an error and draws nothing.
//
// The pass runs only while the service exists: whoever wants labels makes it before the frames
// it cares about (`Engine::current().service<GuiService>()`; the session runner does so at
// start-up).

#include "platform/core/engine.h"
#include "platform/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace fps {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Screen rectangle in pixels, origin at the top-left corner, y growing downwards.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GuiRect&) const = default;
};

struct GuiStyle {
    int font_size = 0;  // 0: the default size
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiLabel {
    GuiRect rect;
    std::string text;
    GuiStyle style;
    std::string drawn_by;  // "Menutest on 'Canvas/Debug'", or empty when drawn outside a component
};

class GuiService : public EngineService {
public:
    static constexpr const char* kMethod = "OnGUI";

    // Runs before other services' end of frame, so the pass sees the scene the frame ran on.
    int order() const override { return -100; }
    void end_of_frame() override;

    // Runs one pass now (the frame loop does this at the end of each frame).
    void run_pass();

    void label(const GuiRect& rect, std::string_view text, const GuiStyle& style);

    // The labels of the last pass, in drawing order.
    const std::vector<GuiLabel>& labels() const { return labels_; }
    // The first label of the last pass whose text contains `needle`, or null.
    const GuiLabel* find_label(std::string_view needle) const;
    int64_t pass_frame() const { return pass_frame_; }

private:
    std::vector<GuiLabel> labels_;
    bool in_pass_ = false;
    Component* drawing_ = nullptr;
    int64_t pass_frame_ = -1;
    // The components of the scene whose type has an "OnGUI" method, inactive objects included, in
    // the pass's order (objects in creation order, each object's components in order). Refilled
    // when another scene is active or anything has been made since; a destroyed one drops out by
    // its reference, and the order of the rest holds.
    void find_drawers(const Scene& scene);
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> drawers_;
    const Scene* drawers_scene_ = nullptr;
    uint64_t drawers_made_before_ = 0;
};

// Draws a label in the current pass (call it from an "OnGUI" method).
void gui_label(const GuiRect& rect, std::string_view text, const GuiStyle& style = {});

}  // namespace fps
