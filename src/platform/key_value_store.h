#pragma once
// The player's persistent store: boolean, integer and string values by key. Writes are
// buffered until flush(), which commits them all at once or not at all.
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool getBool(const std::string& key, bool fallback = false) const = 0;
    virtual int64_t getInt(const std::string& key, int64_t fallback = 0) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual bool has(const std::string& key) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int64_t value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // Commits every pending write in one transaction. Returns false (and logs) on failure;
    // the pending writes are kept for the next flush.
    virtual bool flush() = 0;
};

}  // namespace velmora
