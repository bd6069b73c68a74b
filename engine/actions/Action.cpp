// Composing actions, and the instant actions: each a record of the tree.
#include "actions/Action.h"

#include <algorithm>

#include "actions/ActionRecords.h"
#include "core/Node.h"
#include "nodes/Sprite.h"

namespace engine {

void ActionDeleter::operator()(Action* action) const { delete action; }

namespace {

using Kind = RecordKind;

std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}

// Forever (-1) when any part lasts forever, else the parts' durations combined.
template <class Combine>
float combinedDuration(const std::vector<ActionPtr>& parts, Combine combine) {
    float d = 0;
    for (const auto& part : parts) {
        if (part->duration() < 0) return -1;
        d = combine(d, part->duration());
    }
    return d;
}

}  // namespace

// A composed action takes what it was given, the null results of failed
// factories left out. A sequence lasts as long as its steps together, a
// spawn as its longest part; either lasts forever if a part does.
ActionPtr sequence(std::vector<ActionPtr> steps) {
    steps = withoutNulls(std::move(steps));
    const float total = combinedDuration(steps, [](float sum, float d) { return sum + d; });
    return ActionRecords::box(Kind::Sequence, total, std::move(steps));
}

ActionPtr spawn(std::vector<ActionPtr> together) {
    together = withoutNulls(std::move(together));
    const float longest = combinedDuration(together, [](float most, float d) { return std::max(most, d); });
    return ActionRecords::box(Kind::Spawn, longest, std::move(together));
}

ActionPtr repeat(ActionPtr action, unsigned times) {
    if (!action) return nullptr;
    const float d = action->duration() < 0 ? -1 : action->duration() * float(times);
    return ActionRecords::box(Kind::Repeat, d, actionList(std::move(action)), times);
}

ActionPtr repeatForever(ActionPtr action) {
    if (!action) return nullptr;
    return ActionRecords::box(Kind::RepeatForever, -1, actionList(std::move(action)));
}

// --- Instant actions -----------------------------------------------------------------

// One thing done, at once, to the node that runs the action.
ActionPtr callWithNode(std::function<void(Node*)> fn) {
    ActionPtr a = ActionRecords::leaf(Kind::Instant, 0, 0, 1);
    ActionRecords::cold(*a)[0].extra = 0;
    ActionRecords::extras(*a)[0].fn = std::move(fn);
    return a;
}
ActionPtr place(Vec2 position) {
    return callWithNode([position](Node* n) { n->setPosition(position); });
}
ActionPtr show() {
    return callWithNode([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
    return callWithNode([](Node* n) { n->setVisible(false); });
}
ActionPtr flipX(bool flipped) {
    return callWithNode([flipped](Node* n) {
        if (auto* sprite = dynamic_cast<Sprite*>(n)) sprite->setFlipX(flipped);
    });
}
ActionPtr removeSelf() {
    return callWithNode([](Node* n) { n->removeFromParent(); });
}
ActionPtr callFunc(std::function<void()> fn) {
    return callWithNode([fn = std::move(fn)](Node*) {
        if (fn) fn();
    });
}

}  // namespace engine
