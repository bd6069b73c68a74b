/*
 * Reads ask the host unless a newer value is still waiting here; writes go into the waiting map
 * first and leave it once the host has taken them. store hands over everything waiting, not just
 * its own key, and write does the same before asking for a flush. The mutex guards waiting_ and
 * flushWaiting_ and is released around every host call, so a slow host, or one that calls back,
 * does not hold it.
 */
#include "platform/jni/HostSettings.h"

#include <vector>

#include "host/Engine.h"
#include "storage/FloatChars.h"
#include "core/Log.h"
#include "platform/jni/JniHostChannel.h"

namespace engine {

HostSettings::HostSettings(Engine& engine) : engine_(engine) {}

// One call of the host's preferences class; nothing when the host could not answer.
std::optional<std::string> HostSettings::ask(const char* method, const char* signature,
                                             std::vector<std::string> args) const {
    return engine_.host().request({kRole, method, signature, std::move(args), {}, {}});
}

// Call with mutex_ held, and use the pointer only while it is: another thread may overwrite or
// erase the entry afterwards.
const HostSettings::Value* HostSettings::waiting(const std::string& key) const {
    auto it = waiting_.find(key);
    return it == waiting_.end() ? nullptr : &it->second;
}

bool HostSettings::getBool(const std::string& key, bool fallback) const {
    {
        std::lock_guard lock(mutex_);
        // A waiting value of the other type yields the fallback without asking the host, whose
        // stored value is already outdated.
        if (const Value* v = waiting(key)) return std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
    }
    const std::optional<std::string> answer = ask("getBool", "(Ljava/lang/String;Z)Z", {key, hostBoolText(fallback)});
    if (!answer || answer->empty()) return fallback;
    return *answer == "true";
}

float HostSettings::getFloat(const std::string& key, float fallback) const {
    {
        std::lock_guard lock(mutex_);
        if (const Value* v = waiting(key)) return std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
    }
    const std::optional<std::string> answer = ask("getFloat", "(Ljava/lang/String;F)F", {key, hostFloatText(fallback)});
    if (!answer) return fallback;
    float value = fallback;
    if (!parseFloatText(answer->data(), answer->data() + answer->size(), value)) return fallback;
    return value;
}

size_t HostSettings::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool HostSettings::handOver(const std::string& key, const Value& value) {
    if (std::holds_alternative<bool>(value))
        return ask("setBool", "(Ljava/lang/String;Z)V", {key, hostBoolText(std::get<bool>(value))}).has_value();
    return ask("setFloat", "(Ljava/lang/String;F)V", {key, hostFloatText(std::get<float>(value))}).has_value();
}

// Each waiting key's newest value. A key written again while its value was
// being handed over stays waiting with the newer one.
bool HostSettings::handOverWaiting() {
    std::map<std::string, Value> pending;
    {
        std::lock_guard lock(mutex_);
        pending = waiting_;
    }
    bool all = true;
    for (const auto& [key, value] : pending) {
        if (!handOver(key, value)) {
            all = false;
            // One refused key does not hold back those after it.
            continue;
        }
        std::lock_guard lock(mutex_);
        auto it = waiting_.find(key);
        if (it != waiting_.end() && it->second == value) waiting_.erase(it);
    }
    return all;
}

void HostSettings::storeBool(const std::string& key, bool value) { store(key, value); }

void HostSettings::storeFloat(const std::string& key, float value) { store(key, value); }

// A flush the host could not take earlier is made as soon as everything waiting was handed over.
void HostSettings::store(const std::string& key, const Value& value) {
    bool flushDue = false;
    {
        std::lock_guard lock(mutex_);
        waiting_[key] = value;
        flushDue = flushWaiting_;
    }
    // Without a flush owed, the values are only handed over; flushing is left to write.
    if (handOverWaiting() && flushDue) write();
}

bool HostSettings::write() {
    const bool handed = handOverWaiting();
    // Flushing is not tried when any key was refused, so the flush stays owed.
    const bool flushed = handed && ask("flush", "()V").has_value();
    bool firstTrouble = false;
    {
        std::lock_guard lock(mutex_);
        // Only the first failure of a run is logged: failing twice, succeeding, then failing again
        // logs on the first and last.
        firstTrouble = !flushed && !flushWaiting_;
        flushWaiting_ = !flushed;
    }
    if (firstTrouble) log("settings: the host's preference store cannot take them yet; kept for the next write");
    return flushed;
}

}  // namespace engine
