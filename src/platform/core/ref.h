#pragma once
// Generation-checked handles. Every object and component is an Entity with a slot in one
// process-wide table; a Ref<T> names the slot and the generation it was made for, so it reads
// as null once the target's destruction has taken effect and its slot has been released.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace fps {

class Entity;

struct EntityHandle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const EntityHandle&) const = default;
};

namespace detail {
struct EntitySlot {
    Entity* entity = nullptr;
    uint32_t generation = 1;
};
// The table is a plain vector; slot 0 stays empty so a default handle never resolves.
std::vector<EntitySlot>& entity_slots();
EntityHandle allocate_entity_slot(Entity* e);
void release_entity_slot(EntityHandle h);
inline Entity* resolve(EntityHandle h) {
    auto& slots = entity_slots();
    if (h.index == 0 || h.index >= slots.size()) return nullptr;
    const EntitySlot& s = slots[h.index];
    return s.generation == h.generation ? s.entity : nullptr;
}
}  // namespace detail

// Base of everything a Ref can point at. The creation number orders objects and components
// process-wide: "first" always means the lowest creation number.
class Entity {
public:
    Entity();
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    EntityHandle handle() const { return handle_; }
    uint64_t creation_number() const { return creation_number_; }
    // The number the next entity made will get: it moves on whenever an object or a component is
    // made, so a cache of what a scene holds can tell that nothing was added since it was filled.
    static uint64_t next_creation_number();

private:
    EntityHandle handle_;
    uint64_t creation_number_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Entity*>(target)->handle() : EntityHandle{}) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(detail::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return detail::resolve(handle_) == detail::resolve(o.handle_); }
    bool operator==(std::nullptr_t) const { return detail::resolve(handle_) == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    EntityHandle handle() const { return handle_; }
    // True when the Ref was set to something, alive or not.
    bool was_set() const { return handle_.index != 0; }

private:
    EntityHandle handle_;
};

}  // namespace fps
