#pragma once
// A key-value store held in memory: what tests use instead of the SQLite file, and what a
// run falls back to when the data folder cannot be opened. flush() only counts.
#include <map>
#include <variant>

#include "platform/key_value_store.h"

namespace velmora {

class MemoryKeyValueStore : public KeyValueStore {
public:
    bool getBool(const std::string& key, bool fallback = false) const override;
    int64_t getInt(const std::string& key, int64_t fallback = 0) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    bool has(const std::string& key) const override { return values_.count(key) != 0; }
    void setBool(const std::string& key, bool value) override { values_[key] = value; }
    void setInt(const std::string& key, int64_t value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override { values_[key] = value; }
    bool flush() override { ++flushes_; return true; }
    int flushCount() const { return flushes_; }

private:
    std::map<std::string, std::variant<bool, int64_t, std::string>> values_;
    int flushes_ = 0;
};

}  // namespace velmora
