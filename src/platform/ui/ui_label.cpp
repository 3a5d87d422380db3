/*
 * Once per frame, calls a method by name on the scene's components and keeps the labels they draw.
 * A pass empties the label list, rebuilds the cached drawer list only if the scene or the creation
 * counter has moved, then calls the drawers in turn. gui_label finds the service and appends to
 * the list, which is open only while the pass flag is up.
 */
#include "platform/ui/ui_label.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fps {

void GuiService::end_of_frame() {
    run_pass();
}

void GuiService::run_pass() {
    if (in_pass_) return;  // an OnGUI method that runs a pass itself
    labels_.clear();
    pass_frame_ = Engine::current().frame_count();
    in_pass_ = true;
    // Handlers may create or destroy objects; walk a snapshot and re-check each component.
    Scene& scene = Engine::current().scene();
    if (&scene != drawers_scene_ || Entity::next_creation_number() != drawers_made_before_)
        find_drawers(scene);
    // Whether the object is active is sampled before the first handler runs: an object that a
    // handler activates waits for the next pass, while one that a handler deactivates is dropped
    // by the check in the next loop.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> targets;
    for (const auto& [ref, method] : drawers_) {
        Component* c = ref.get();
        if (c && c->game_object().active_in_hierarchy()) targets.emplace_back(c, method);
    }
    for (const auto& [ref, method] : targets) {
        Component* c = ref.get();
        if (!c || !c->is_active_and_enabled() || c->is_destroying()) continue;
        drawing_ = c;
        method->call(*c, {});
    }
    drawing_ = nullptr;
    in_pass_ = false;
}

void GuiService::find_drawers(const Scene& scene) {
    drawers_.clear();
    for (GameObject* obj : scene.objects())
        for (const auto& c : obj->components()) {
            const TypeInfo& type = c->type_info();
            // A routine of that name does not count as a drawer. A null result is cached on the
            // type too, so the name lookup runs once per type, not per component.
            if (!type.gui_method_known) {
                const MethodInfo* m = type.find_method(kMethod);
                type.gui_method = m && !m->is_routine ? m : nullptr;
                type.gui_method_known = true;
            }
            if (type.gui_method) drawers_.emplace_back(c.get(), type.gui_method);
        }
    drawers_scene_ = &scene;
    drawers_made_before_ = Entity::next_creation_number();
}

void GuiService::label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    if (!in_pass_) {
        log_error("gui_label \"{}\": labels can only be drawn from an OnGUI method", text);
        return;
    }
    labels_.push_back({rect, std::string(text), style, drawing_ ? drawing_->describe() : std::string()});
}

const GuiLabel* GuiService::find_label(std::string_view needle) const {
    for (const auto& l : labels_)
        if (l.text.find(needle) != std::string::npos) return &l;
    return nullptr;
}

void gui_label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    GuiService* gui = Engine::current().find_service<GuiService>();
    if (!gui) {
        log_error("gui_label \"{}\": labels can only be drawn from an OnGUI method", text);
        return;
    }
    gui->label(rect, text, style);
}

}  // namespace fps
