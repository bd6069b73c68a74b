// The settings file: one "type key value" line per entry, for example
//   bool Ad_Gravity_Bottom true
//   float Scale_Ratio 1
// The type is the first word and the value the last, so keys may contain
// spaces; a backslash or line break in a key is escaped.
#include "storage/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/Services.h"
#include "storage/Files.h"
#include "storage/FloatChars.h"
#include "core/Log.h"

namespace engine {

namespace {

std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool unescapeKey(const std::string& text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            key += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        if (text[i] == '\\')
            key += '\\';
        else if (text[i] == 'n')
            key += '\n';
        else if (text[i] == 'r')
            key += '\r';
        else
            return false;
    }
    return true;
}

// The shortest text that reads back as the same float. The file keeps every
// float, "nan" and "inf" included.
std::string fileFloatText(float v) { return shortestFloatText(v); }

// The same for listeners, as JSON, which has no NaN or infinity.
std::string jsonFloatText(float v) { return std::isfinite(v) ? fileFloatText(v) : "null"; }

bool parseLine(const std::string& line, std::string& key, std::variant<bool, float>& value) {
    const size_t first = line.find(' ');
    const size_t last = line.rfind(' ');
    if (first == std::string::npos || last == first) return false;
    const std::string type = line.substr(0, first);
    const std::string valueText = line.substr(last + 1);
    if (!unescapeKey(line.substr(first + 1, last - first - 1), key)) return false;
    if (type == "bool") {
        if (valueText == "true")
            value = true;
        else if (valueText == "false")
            value = false;
        else
            return false;
        return true;
    }
    if (type == "float") {
        float f = 0;
        if (!parseFloatText(valueText.data(), valueText.data() + valueText.size(), f)) return false;
        value = f;
        return true;
    }
    return false;
}

// A file descriptor that is closed when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

int writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

// One writer at a time in the folder; the lock goes with the descriptor.
// Without it (a folder that may be written but not read, a file system
// without locks, a peer stopped in the middle of its flush, or one that
// flushes without a pause) the file is still replaced whole, only leftovers
// are not cleared: the game never waits long for a peer.
bool lockFolder(int fd) {
    if (fd < 0) return false;
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        ::usleep(1000);
    }
    return false;
}

void notifySetting(const char* op, const std::string& key, const std::string& json) {
    notifyListeners([&](EngineListener& l) { l.onSetting(op, key, json); });
}

}  // namespace

void Settings::setBool(const std::string& key, bool value) {
    storeBool(key, value);
    notifySetting("setBool", key, value ? "true" : "false");
}

void Settings::setFloat(const std::string& key, float value) {
    storeFloat(key, value);
    notifySetting("setFloat", key, jsonFloatText(value));
}

bool Settings::flush() {
    notifySetting("flush", "", "");
    return write();
}

FileSettings::FileSettings(std::string path) : path_(std::move(path)) { load(); }

void FileSettings::setWriter(SettingsFileWriter writer) { writer_ = std::move(writer); }

int FileSettings::writeFile(const std::string& path, const std::string& text) {
    const std::string folder = folderOf(path);
    Descriptor dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFolder(dir.fd)) {
        FileSystem::removeLeftoverTemporaries(path);
        std::error_code ignored;
        std::filesystem::remove(path + ".tmp", ignored);  // the one name that older builds shared
    }
    const std::string temp = FileSystem::temporaryNameFor(path);
    int error = 0;
    {
        Descriptor file;
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd < 0) return errno;
        error = writeAll(file.fd, text);
        // On the disk before it takes the file's name: a crash never leaves an empty file.
        if (!error && ::fsync(file.fd) != 0) error = errno;
        const int closed = ::close(file.fd);
        file.fd = -1;
        if (!error && closed != 0) error = errno;
    }
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    if (dir.fd >= 0) ::fsync(dir.fd);  // and the new name with it
    return 0;
}

void FileSettings::setPath(std::string path) {
    const bool hadFile = !path_.empty();
    std::map<std::string, std::variant<bool, float>> storedMeanwhile;
    if (!hadFile) storedMeanwhile.swap(values_);
    path_ = std::move(path);
    failing_ = false;  // a new file: its first failure is said
    load();
    if (hadFile) return;
    for (auto& [key, value] : storedMeanwhile) values_[key] = value;
    if (flushWithoutFile_ && !path_.empty()) {
        flushWithoutFile_ = false;
        write();
    }
}

void FileSettings::load() {
    values_.clear();
    if (path_.empty()) return;
    std::string text;
    if (!FileSystem::readFile(path_, text)) return;  // no file yet: nothing stored
    std::map<std::string, std::variant<bool, float>> read;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::string key;
        std::variant<bool, float> value;
        if (!parseLine(line, key, value)) {
            log("settings: damaged file %s (line %d); starting empty", path_.c_str(), number);
            return;
        }
        read[key] = value;
    }
    values_ = std::move(read);
}

bool FileSettings::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<bool>(it->second)) return fallback;
    return std::get<bool>(it->second);
}

float FileSettings::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
    return std::get<float>(it->second);
}

bool FileSettings::write() {
    if (path_.empty()) {
        flushWithoutFile_ = true;
        return true;
    }
    std::string text;
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<bool>(value))
            text += "bool " + escapeKey(key) + (std::get<bool>(value) ? " true\n" : " false\n");
        else
            text += "float " + escapeKey(key) + " " + fileFloatText(std::get<float>(value)) + "\n";
    }
    const int error = writer_ ? writer_(path_, text) : writeFile(path_, text);
    if (error == 0) {
        if (failing_) log("settings: %s written again", path_.c_str());
        failing_ = false;
        return true;
    }
    if (!failing_)
        log("settings: could not write %s (%s); kept in memory for this session and tried again at each flush",
            path_.c_str(), std::strerror(error));
    failing_ = true;
    return false;
}

}  // namespace engine
