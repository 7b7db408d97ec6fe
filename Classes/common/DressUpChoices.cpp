/*
 * Keeps small item choices in the engine's key-value store; the range is checked on reading, not
 * on writing.
 */
#include "common/DressUpChoices.h"

#include <string>

#include "engine/Engine.h"

namespace dressup {

int storedChoice(const char* key) {
    const int n = engine::KeyValueStore::instance().getInteger(key, 0);
    if (n < 0 || n > kItems) {
        // The message spells out the 3, so it must follow any change to kItems.
        engine::log::warn(std::string("settings: ") + key + " holds " + std::to_string(n) + ", not 0 to 3; using 0");
        return 0;
    }
    return n;
}

void storeChoice(const char* key, int n) {
    auto& store = engine::KeyValueStore::instance();
    store.setInteger(key, n);
    if (!store.flush()) engine::log::warn(std::string("settings: could not save ") + key + "; it is kept until the next save");
}

}  // namespace dressup
