/*
 * Keeps one process-wide table of factories by name, which registerStateBehaviour fills and
 * makeStateBehaviour reads, and answers the name and hash queries of AnimatorStateInfo through its
 * state pointer, with false, 0 or an empty string when that is null.
 */
#include "platform/anim/state_behaviour.h"

#include <map>

#include "platform/anim/animator_controller.h"

namespace platform {
namespace {

// The map is built on the first call, so a registration made during static initialisation already
// finds it.
std::map<std::string, StateBehaviourFactory, std::less<>>& registry() {
    static std::map<std::string, StateBehaviourFactory, std::less<>> factories;
    return factories;
}

// name() and path() return references, so their null case needs a string that outlives the call.
const std::string kNoName;

}  // namespace

void registerStateBehaviour(const std::string& name, StateBehaviourFactory factory) { registry()[name] = std::move(factory); }

std::unique_ptr<StateBehaviour> makeStateBehaviour(std::string_view name) {
    auto it = registry().find(name);
    // A name can be registered with an empty std::function, and calling that would throw.
    if (it == registry().end() || !it->second) return nullptr;
    return it->second();
}

bool AnimatorStateInfo::isName(std::string_view name) const {
    return state != nullptr && (state->name == name || state->path == name || state->fullPath == name);
}

int AnimatorStateInfo::nameHash() const { return state != nullptr ? state->nameHash : 0; }
int AnimatorStateInfo::fullPathHash() const { return state != nullptr ? state->fullPathHash : 0; }
const std::string& AnimatorStateInfo::name() const { return state != nullptr ? state->name : kNoName; }
const std::string& AnimatorStateInfo::path() const { return state != nullptr ? state->path : kNoName; }

}  // namespace platform
