#include "platform/core/ref.h"

#include <algorithm>
#include <bit>

namespace fps {
namespace detail {

namespace {
// The released slots, handed out again lowest first: the table stays dense, and what is made
// after a scene is torn down gets its slots in creation order, so that passes over a scene's
// objects (destruction releases every slot) walk the table in order instead of jumping about.
// A bit per slot, and above it a bit per word that has any bit set, up to a single word: taking
// and releasing a slot touch one word per level.
class FreeSlots {
public:
    void insert(uint32_t index) {
        if (index >= capacity_) grow(index);
        for (auto& level : levels_) {
            uint64_t& word = level[index >> 6];
            const bool had_any = word != 0;
            word |= uint64_t{1} << (index & 63);
            if (had_any) return;
            index >>= 6;
        }
    }
    // The lowest released slot, taken out; false when there is none.
    bool take_lowest(uint32_t& out) {
        if (levels_.empty() || levels_.back()[0] == 0) return false;
        uint32_t index = 0;
        for (size_t k = levels_.size(); k-- > 0;)
            index = (index << 6) | static_cast<uint32_t>(std::countr_zero(levels_[k][index]));
        out = index;
        for (auto& level : levels_) {
            uint64_t& word = level[index >> 6];
            word &= ~(uint64_t{1} << (index & 63));
            if (word != 0) break;
            index >>= 6;
        }
        return true;
    }

private:
    // Makes room for `index`, at least doubling the room, so that growing is paid for once per
    // doubling of the table. Each level above the first has a bit per word of the one below, up
    // to a single word on top; a new level marks the words below it that have bits set.
    void grow(uint32_t index) {
        if (levels_.empty()) levels_.emplace_back();
        levels_[0].resize(std::max<size_t>(index / 64 + 1, 2 * levels_[0].size()), 0);
        capacity_ = 64 * levels_[0].size();
        for (size_t k = 0; levels_[k].size() > 1; ++k) {
            const size_t words = (levels_[k].size() + 63) / 64;
            if (k + 1 < levels_.size()) {
                levels_[k + 1].resize(words, 0);
                continue;
            }
            levels_.emplace_back(words, 0);
            for (size_t w = 0; w < levels_[k].size(); ++w)
                if (levels_[k][w] != 0) levels_[k + 1][w >> 6] |= uint64_t{1} << (w & 63);
        }
    }

    std::vector<std::vector<uint64_t>> levels_;  // [0]: a bit per slot
    size_t capacity_ = 0;                        // slots that levels_[0] has bits for
};

FreeSlots& free_slots() {
    static FreeSlots free;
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
    uint32_t index;
    if (!free_slots().take_lowest(index)) {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].entity = e;
    return EntityHandle{index, slots[index].generation};
}

void release_entity_slot(EntityHandle h) {
    auto& slots = entity_slots();
    if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
    slots[h.index].entity = nullptr;
    // A generation that wraps to 0 would let a default handle match; skip it.
    if (++slots[h.index].generation == 0) slots[h.index].generation = 1;
    free_slots().insert(h.index);
}

}  // namespace detail

Entity::Entity()
    : handle_(detail::allocate_entity_slot(this)), creation_number_(detail::next_creation_number()++) {}

uint64_t Entity::next_creation_number() {
    return detail::next_creation_number();
}

Entity::~Entity() {
    // Runs after derived destructors, so a Ref still resolves while they execute.
    detail::release_entity_slot(handle_);
}

}  // namespace fps
