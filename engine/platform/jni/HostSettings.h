#pragma once
// The settings in the host's own preference store, so the host's code reads
// the same values: every read and write is a call of the host's preferences
// class. A write the host cannot take yet (its class missing, or a method
// that throws because the store is not open) is kept and handed over at the
// next write or flush; until then reads see it. Nothing is dropped.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "storage/Settings.h"

namespace engine {

class Engine;

class HostSettings : public Settings {
public:
    // The host's preferences class plays this role.
    static constexpr const char* kRole = "preferences";
    // The engine whose host keeps the keys.
    explicit HostSettings(Engine& engine);

    bool getBool(const std::string& key, bool fallback = false) const override;
    float getFloat(const std::string& key, float fallback = 0) const override;
    // Writes the host has not taken yet.
    size_t waitingCount() const;

protected:
    void storeBool(const std::string& key, bool value) override;
    void storeFloat(const std::string& key, float value) override;
    bool write() override;

private:
    std::optional<std::string> ask(const char* method, const char* signature, std::vector<std::string> args = {}) const;
    Engine& engine_;
    using Value = std::variant<bool, float>;
    void store(const std::string& key, const Value& value);
    bool handOver(const std::string& key, const Value& value);
    bool handOverWaiting();
    const Value* waiting(const std::string& key) const;

    mutable std::mutex mutex_;
    std::map<std::string, Value> waiting_;  // in key order; the latest value of each key
    bool flushWaiting_ = false;
};

}  // namespace engine
