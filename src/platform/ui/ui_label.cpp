/*
 * A pass first lists the active objects' components that have an OnGUI method, then calls them one
 * by one while gui_label calls append to labels_. The in_pass_ flag marks when drawing is allowed,
 * and drawing_ names the component credited with each label.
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
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> targets;
    for (GameObject* obj : Engine::current().scene().objects()) {
        if (!obj->active_in_hierarchy()) continue;
        for (const auto& c : obj->components()) {
            const TypeInfo* type = &c->type_info();
            auto it = methods_.find(type);
            // A type without the method is stored as null, so it is not searched again. A routine
            // of that name counts as having none.
            if (it == methods_.end()) {
                const MethodInfo* m = type->find_method(kMethod);
                it = methods_.emplace(type, m && !m->is_routine ? m : nullptr).first;
            }
            if (it->second) targets.emplace_back(c.get(), it->second);
        }
    }
    for (const auto& [ref, method] : targets) {
        Component* c = ref.get();
        // An earlier handler may have destroyed, disabled or deactivated this component since the
        // list was made.
        if (!c || !c->is_active_and_enabled() || c->is_destroying()) continue;
        drawing_ = c;
        method->call(*c, {});
    }
    drawing_ = nullptr;
    in_pass_ = false;
}

void GuiService::label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    if (!in_pass_) {
        log_error("gui_label \"{}\": labels can only be drawn from an OnGUI method", text);
        return;
    }
    // The text is copied because the label outlives the caller's view.
    labels_.push_back({rect, std::string(text), style, drawing_ ? drawing_->describe() : std::string()});
}

const GuiLabel* GuiService::find_label(std::string_view needle) const {
    for (const auto& l : labels_)
        if (l.text.find(needle) != std::string::npos) return &l;
    return nullptr;
}

void gui_label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    // find_service does not create the service here; without one, the call logs the same error as
    // a call outside a pass.
    GuiService* gui = Engine::current().find_service<GuiService>();
    if (!gui) {
        log_error("gui_label \"{}\": labels can only be drawn from an OnGUI method", text);
        return;
    }
    gui->label(rect, text, style);
}

}  // namespace fps
