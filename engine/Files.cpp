/*
 * Finds assets by trying search directories in order, and reads and writes whole files. Lookups
 * return an empty string when nothing matches, and file operations report failure through their
 * bool result. The writable directory is kept with a trailing slash, so callers can append a file
 * name directly.
 */
#include "engine/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// stat() follows symbolic links, so a link to a file counts, while a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}
}  // namespace

std::string FileSystem::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
        const std::string path = join(dir, name);
        if (isRegularFile(path)) return path;
    }
    // The working directory is tried only when no search path is set.
    if (searchPaths_.empty() && isRegularFile(name)) return name;
    return {};
}

std::string FileSystem::nameInLog(const std::string& path) const {
    for (const std::string& dir : searchPaths_) {
        if (dir.empty()) continue;
        // The slash stops "/data/assets" from matching "/data/assets2/a.png";
        // "/data/assets/ui/a.png" becomes "ui/a.png".
        const std::string prefix = dir.back() == '/' ? dir : dir + "/";
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
    }
    // Not under an asset directory: only the file's own name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
    buffer << in.rdbuf();
    if (in.bad()) return false;
    // Assigned only after a clean read, so out keeps its old content on failure.
    out = buffer.str();
    return true;
}

bool FileSystem::writeFileAtomically(const std::string& path, const std::string& data) {
    // The old file stays whole until the new one is complete on disk.
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // The call stands left of && so that it runs even after an earlier failure; the file must be
    // closed in every case.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces the old file in one step.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace engine
