#pragma once
// The persistent key-value store (bool, float), behind one interface: the
// file store of the desktop player and the simulator, or the host's own
// preference store (engine/platform/jni). Listeners hear every write and
// flush, whichever store takes them.

#include <functional>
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
    // False when the store could not take the writes; they are kept for the
    // next flush. The stores say once that they cannot write, not at every
    // flush.
    bool flush();

protected:
    virtual void storeBool(const std::string& key, bool value) = 0;
    virtual void storeFloat(const std::string& key, float value) = 0;
    virtual bool write() = 0;
};

// How a settings file reaches the disk: 0, or the errno of what failed.
using SettingsFileWriter = std::function<int(const std::string& path, const std::string& text)>;

// Writes stay in memory until flush(), which replaces the file atomically, so
// a crash during a flush leaves the previous file whole, and two programs
// flushing into one folder (the player started twice, or the player and the
// simulator) leave one whole version, never a mix or an empty file. A damaged
// file is logged and read as empty. A file that cannot be written (a full
// disk, a read-only folder) is said once, with the reason; the values stay in
// memory for the session, every later flush tries again, and the first that
// works says so.
class FileSettings : public Settings {
public:
    // An empty path keeps everything in memory until a path is given.
    explicit FileSettings(std::string path = {});
    // The writer every flush goes through (tests hand one that fails like a
    // full disk); writeFile unless set.
    void setWriter(SettingsFileWriter writer);
    // Takes a lock on the file's folder (waiting for a peer's flush at most
    // half a second), writes a temporary file of this writer's own, syncs it to
    // the disk and renames it over the file; temporary files that killed
    // writers left are removed. Nothing is left behind on failure.
    static int writeFile(const std::string& path, const std::string& text);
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
    bool failing_ = false;  // the last write failed, and that was said
    SettingsFileWriter writer_;
};

}  // namespace engine
