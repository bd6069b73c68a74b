#pragma once
// The persistent key-value store (bool, float), behind one interface: the
// file store of the desktop player and the simulator, or the host's own
// preference store (engine/platform/jni). Listeners hear every write and
// flush, whichever store takes them.

#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    virtual ~Settings() = default;
    virtual bool getBool(const std::string& key, bool fallback = false) const = 0;
    virtual float getFloat(const std::string& key, float fallback = 0) const = 0;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    // False (and a log line) when the store could not take the writes; they
    // are kept for the next flush.
    bool flush();

protected:
    virtual void storeBool(const std::string& key, bool value) = 0;
    virtual void storeFloat(const std::string& key, float value) = 0;
    virtual bool write() = 0;
};

// Writes stay in memory until flush(), which replaces the file atomically
// (temporary file, then rename), so a crash during a flush leaves the
// previous file whole. A damaged file is logged and read as empty.
class FileSettings : public Settings {
public:
    // An empty path keeps everything in memory until a path is given.
    explicit FileSettings(std::string path = {});
    // Reloads from the new file. Values stored while there was no file yet
    // are kept over what the file holds, and written to it if a flush had
    // been asked for meanwhile.
    void setPath(std::string path);
    const std::string& path() const { return path_; }

    bool getBool(const std::string& key, bool fallback = false) const override;
    float getFloat(const std::string& key, float fallback = 0) const override;
    bool has(const std::string& key) const { return values_.count(key) != 0; }

protected:
    void storeBool(const std::string& key, bool value) override { values_[key] = value; }
    void storeFloat(const std::string& key, float value) override { values_[key] = value; }
    bool write() override;

private:
    void load();
    std::string path_;
    std::map<std::string, std::variant<bool, float>> values_;
    bool flushWithoutFile_ = false;
};

}  // namespace engine
