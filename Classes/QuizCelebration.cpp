#include "QuizCelebration.h"

#include <algorithm>
#include <vector>

#include "CompletionRitual.h"

using namespace engine;

void celebrateQuizEnd(Node* owner, std::function<void()> next) {
    if (!owner) return;
    std::vector<Node*> before;
    for (const auto& child : owner->getChildren()) before.push_back(child.get());

    playCompletionRitual(owner, std::move(next), 3.0f);

    // the bursts the ritual has just added carry the tags the screens look them up by
    int tag = kQuizBurstTag;
    for (const auto& child : owner->getChildren()) {
        if (dynamic_cast<ParticleSystem*>(child.get()) &&
            std::find(before.begin(), before.end(), child.get()) == before.end()) {
            child->setTag(tag++);
        }
    }
}
