#pragma once
// What the per-scene systems (animators, particles, audio, camera rigs) share: the list of
// switched-on components they advance each frame, and the test for "switched on".

#include "platform/core/game_object.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace fps {

// Enabled, not being destroyed, and the object active in hierarchy. Unlike
// is_active_and_enabled() this holds as soon as the object turns active, also while an
// activation cascade has not yet reached this component's on_enable.
inline bool live(const Component& c) {
    return c.enabled() && !c.is_destroying() && c.game_object().active_in_hierarchy();
}

// Components in the order they were added, each at most once. A component removed while the
// list is walked is skipped from then on; one added during a walk joins in the next walk.
template <typename T>
class ComponentList {
public:
    void add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void remove(T* c) {
        auto it = std::find(items_.begin(), items_.end(), c);
        if (it == items_.end()) return;
        *it = nullptr;  // the list may be walked right now; the hole goes after the walk
        holes_ = true;
    }
    template <typename Fn>
    void for_each(Fn&& fn) {
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* c = items_[i]) fn(*c);
        if (holes_) {
            items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
            holes_ = false;
        }
    }

private:
    std::vector<T*> items_;
    bool holes_ = false;
};

}  // namespace fps
