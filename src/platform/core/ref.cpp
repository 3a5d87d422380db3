/*
 * Lends each Entity a table slot for its lifetime and raises the slot's generation on release, so
 * older handles stop resolving even once the slot is reused.
 */
#include "platform/core/ref.h"

namespace fps {
namespace detail {

namespace {
std::vector<uint32_t>& free_slots() {
    static std::vector<uint32_t> free;
    return free;
}
uint64_t& next_creation_number() {
    static uint64_t n = 1;
    return n;
}
}  // namespace

std::vector<EntitySlot>& entity_slots() {
    static std::vector<EntitySlot> slots(1);
    return slots;
}

EntityHandle allocate_entity_slot(Entity* e) {
    auto& slots = entity_slots();
    auto& free = free_slots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].entity = e;
    // A slot 3 released at generation 1 is handed out again as {3, 2}, and an old {3, 1} reads
    // null.
    return EntityHandle{index, slots[index].generation};
}

void release_entity_slot(EntityHandle h) {
    auto& slots = entity_slots();
    // A stale or repeated release stops here; listing an index as free twice would give two
    // entities one slot.
    if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
    slots[h.index].entity = nullptr;
    // A generation that wraps to 0 would let a default handle match; skip it.
    if (++slots[h.index].generation == 0) slots[h.index].generation = 1;
    free_slots().push_back(h.index);
}

}  // namespace detail

Entity::Entity()
    : handle_(detail::allocate_entity_slot(this)), creation_number_(detail::next_creation_number()++) {}

Entity::~Entity() {
    // Runs after derived destructors, so a Ref still resolves while they execute.
    detail::release_entity_slot(handle_);
}

}  // namespace fps
