/*
 * Finds asset files by trying the search paths in order, works out the scale their pictures are
 * drawn at, and reads and writes whole files. A lookup returns the directory joined to the name,
 * and pictureScaleOf and nameInLog match that same prefix again to learn where a path was found.
 * Scales are kept per directory after the first request, so a scale file changed later is not read
 * again. Atomic writes go through a temporary file beside the target, and each write first clears
 * temporaries whose process is gone.
 */
#include "storage/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace engine {

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a file counts, while a directory of the right name
    // does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}
}  // namespace

std::string FileSystem::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    // An absolute name skips the search paths altogether.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
        const std::string path = join(dir, name);
        if (isRegularFile(path)) return path;
    }
    // The working directory is tried for a relative name only when no search path is set.
    if (searchPaths_.empty() && isRegularFile(name)) return name;
    return {};
}

std::string FileSystem::nameInLog(const std::string& path) const {
    for (const std::string& dir : searchPaths_) {
        // An empty directory would give the prefix "/" and merely strip the first slash of an
        // absolute path.
        if (dir.empty()) continue;
        const std::string prefix = dir.back() == '/' ? dir : dir + "/";
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
            return path.substr(prefix.size());
    }
    // Not under an asset directory: only the file's own name.
    return fileNameOf(path);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool parsePictureScale(const std::string& word, float& scale) {
    // Digits with at most one point among them: no signs, exponents, "inf" or "nan".
    const bool number = !word.empty() && word.size() <= 16 &&
                        word.find_first_not_of("0123456789.") == std::string::npos &&
                        word.find_first_of("0123456789") != std::string::npos && word.find('.') == word.rfind('.');
    if (!number) return false;
    const double parsed = std::strtod(word.c_str(), nullptr);
    // The range is checked before narrowing to float: 8.0000000001 is refused here, though as a
    // float it would round to 8. On failure scale keeps its old value.
    if (!(parsed >= kMinPictureScale && parsed <= kMaxPictureScale)) return false;
    scale = float(parsed);
    return true;
}

bool parseScaleFile(const std::string& text, float& scale, std::string& why) {
    std::istringstream lines(text);
    std::string line, value;
    int number = 0, valueLine = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        // Line numbers start at 1, so a nonzero valueLine also means that a value has been seen.
        if (valueLine) {
            why = "line " + std::to_string(number) + " gives a second scale";
            return false;
        }
        // Trims both ends, including the \r of a CRLF file: in "  1.5 \r" first is 2 and the last
        // kept index 4, giving three characters. Text after the number stays in value and makes it
        // fail to parse.
        value = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        valueLine = number;
    }
    if (!valueLine) {
        why = "it gives no scale";
        return false;
    }
    if (!parsePictureScale(value, scale)) {
        why = "line " + std::to_string(valueLine) + " is not a scale from 0.25 to 8";
        return false;
    }
    return true;
}

float FileSystem::pictureScaleOf(const std::string& path) {
    if (forcedScale_ > 0) return forcedScale_;
    if (path.empty()) return 1;
    // The search path the picture was found on, or else its own directory.
    std::string dir;
    for (const std::string& search : searchPaths_) {
        // The closing slash keeps search path "art" from matching "artwork/a.png".
        const std::string prefix = search.empty() ? std::string() : (search.back() == '/' ? search : search + "/");
        if (!prefix.empty() && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
            dir = prefix;
            break;
        }
    }
    if (dir.empty()) {
        const size_t slash = path.find_last_of('/');
        // The slash is kept, so "pics/a.png" gives "pics/"; a bare name gives an empty dir, and
        // the scale file is then looked for in the working directory.
        dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    auto known = scaleOfDirectory_.find(dir);
    if (known != scaleOfDirectory_.end()) return known->second;

    float scale = 1;
    const std::string file = dir + kScaleFileName;
    if (isRegularFile(file)) {
        std::string text, why;
        struct stat st {};
        // A scale file is a line or two; anything large is not one.
        if (::stat(file.c_str(), &st) != 0 || st.st_size > 4096)
            why = "it is too large to be one";
        else if (!readFile(file, text))
            why = "it cannot be read";
        if (!why.empty() || !parseScaleFile(text, scale, why)) {
            scale = 1;
            log("damaged %s (%s): its pictures are shown at scale 1", kScaleFileName, why.c_str());
        }
    }
    // Scale 1 for a missing or damaged file is stored too, which is what keeps the log line above
    // to one per directory.
    scaleOfDirectory_.emplace(dir, scale);
    return scale;
}

// The path is stored with its closing slash before the listener runs, so the listener sees the
// same value as writablePath().
void FileSystem::setWritablePath(std::string dir) {
    if (dir.empty()) dir = "./";
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    writable_ = std::move(dir);
    if (onWritable_) onWritable_(writable_);
}

bool FileSystem::readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // For an empty file this sets the fail state of buffer, not of in, so the read still succeeds
    // with empty text.
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

namespace {

// Each temporary file of this process gets a name of its own.
std::atomic<unsigned> temporaryCount{0};

// The writer of a temporary file "NAME.tmp.PID.COUNT" still runs.
bool writerIsAlive(const std::string& suffix) {
    long pid = 0;
    auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
    if (ec != std::errc() || end == suffix.data() || pid <= 0 || *end != '.') return true;  // not such a name
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, but
    // belongs to another user.
    return pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string FileSystem::temporaryNameFor(const std::string& path) {
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(temporaryCount.fetch_add(1));
}

void FileSystem::removeLeftoverTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = fileNameOf(path) + ".tmp.";
    std::error_code error;
    // increment overwrites error, so a failed check or removal of one entry does not end the loop;
    // only failing to open or advance the listing does.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || !it->is_regular_file(error)) continue;
        if (writerIsAlive(name.substr(prefix.size()))) continue;
        std::filesystem::remove(it->path(), error);
    }
}

bool FileSystem::writeFileAtomically(const std::string& path, const std::string& data) {
    // The old file stays whole until the new one is complete on disk.
    removeLeftoverTemporaries(path);
    const std::string temp = temporaryNameFor(path);
    // O_EXCL refuses a name that already exists, so another writer's file is never opened or
    // truncated.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        if (fd >= 0) {
            ::close(fd);
            std::remove(temp.c_str());
        }
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Each call stands before "&& ok" so that it runs even after an earlier failure; fclose must,
    // to release the descriptor.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // The rename comes after fsync and fclose have succeeded, so path never names a half-written
    // file. The temporary lies in the same folder, which lets rename replace the target in one
    // step.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace engine
