#pragma once
// Asset search paths and the writable directory.

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
public:
    void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
    void addSearchPath(std::string path) { searchPaths_.push_back(std::move(path)); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    // The first existing file of that name on the search paths, or "".
    std::string fullPathFor(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPathFor(name).empty(); }
    // A found path as log lines name it: relative to the search path it was
    // found on (the asset directory), never the absolute path.
    std::string nameInLog(const std::string& path) const;
    // True the first time a name is reported missing: a missing asset asked
    // for again and again is logged once.
    bool firstReportOfMissing(const std::string& name) { return reportedMissing_.insert(name).second; }

    // Creates the directory when it does not exist yet.
    void setWritablePath(std::string dir);
    // Ends with '/'.
    const std::string& writablePath() const { return writable_; }
    // Told the new writable path (the engine moves the settings file there).
    void setWritablePathListener(std::function<void(const std::string&)> fn) { onWritable_ = std::move(fn); }

    static bool readFile(const std::string& path, std::string& out);
    // Temporary file, then rename; false and nothing left behind on failure.
    static bool writeFileAtomically(const std::string& path, const std::string& data);

private:
    std::vector<std::string> searchPaths_;
    std::set<std::string> reportedMissing_;
    std::string writable_ = "./";
    std::function<void(const std::string&)> onWritable_;
};

}  // namespace engine
