#pragma once
// The persistent key-value store (bool, float). Writes stay in memory until
// flush(), which replaces the file atomically (temporary file, then rename),
// so a crash during a flush leaves the previous file whole. A damaged file
// is logged and read as empty.

#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    // An empty path keeps everything in memory.
    explicit Settings(std::string path = {});
    void setPath(std::string path);  // reloads from the new file
    const std::string& path() const { return path_; }

    bool getBool(const std::string& key, bool fallback = false) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // False (and a log line) when the file could not be written.
    bool flush();

private:
    void load();
    std::string path_;
    std::map<std::string, std::variant<bool, float>> values_;
};

}  // namespace engine
