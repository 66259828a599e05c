#include "platform/core/handle.h"

#include <functional>
#include <queue>

namespace platform {
namespace {

// What the inline slot table does not need to know: which slots are free, and how many live.
struct Table {
    // The lowest free slot is taken first, so the slots a run gets do not depend on what ran
    // before it in the process: physics keys its contact pairs by slot, and a replay in the same
    // process (tests, the soak) must meet its pairs in the recorded order.
    std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<uint32_t>> freeSlots;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

const CloneScope* g_cloneScope = nullptr;

}  // namespace

HandleId HandleRegistry::reserve() {
    Table& t = table();
    if (slots_.empty()) slots_.emplace_back();  // slot 0 stays unused
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.top();
        t.freeSlots.pop();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.inUse = true;
    slot.target = nullptr;
    ++t.live;
    return HandleId{index, slot.generation};
}

void HandleRegistry::bind(HandleId id, void* target) {
    if (id.index < slots_.size() && slots_[id.index].generation == id.generation) slots_[id.index].target = target;
}

HandleId HandleRegistry::add(void* target) {
    HandleId id = reserve();
    bind(id, target);
    return id;
}

void HandleRegistry::remove(HandleId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    if (!slot.inUse || slot.generation != id.generation) return;
    slot.inUse = false;
    slot.target = nullptr;
    ++slot.generation;
    t.freeSlots.push(id.index);
    --t.live;
}

size_t HandleRegistry::liveCount() { return table().live; }

CloneScope::CloneScope() : previous_(g_cloneScope) { g_cloneScope = this; }

CloneScope::~CloneScope() { g_cloneScope = previous_; }

HandleId CloneScope::remap(HandleId id) const {
    auto it = remap_.find(key(id));
    return it != remap_.end() ? it->second : id;
}

const CloneScope* CloneScope::current() { return g_cloneScope; }

}  // namespace platform
