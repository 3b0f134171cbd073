#include "platform/memory_key_value_store.h"

namespace velmora {

// A value read as another type than it was written reads as the fallback, as an absent key.
bool MemoryKeyValueStore::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto v = std::get_if<bool>(&it->second)) return *v;
    return fallback;
}

int64_t MemoryKeyValueStore::getInt(const std::string& key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto v = std::get_if<int64_t>(&it->second)) return *v;
    return fallback;
}

std::string MemoryKeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

}  // namespace velmora
