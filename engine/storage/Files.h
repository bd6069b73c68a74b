#pragma once
// Asset search paths and the writable directory.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The scale file of an art directory: how many pixels of its pictures make one
// design point, for art drawn for denser screens (a 2048 x 1536 background at
// scale 2 shows as 1024 x 768). One number on a line of its own; blank lines
// and lines starting with '#' are skipped.
inline constexpr const char* kScaleFileName = "assets-scale.txt";
inline constexpr float kMinPictureScale = 0.25f, kMaxPictureScale = 8.0f;
// One scale, written as digits with at most one point ("2", "1.5"), from
// kMinPictureScale to kMaxPictureScale; false for anything else.
bool parsePictureScale(const std::string& word, float& scale);
// The scale that a scale file's text gives; false (and `why`) when it is
// damaged or the number makes no sense as a scale.
bool parseScaleFile(const std::string& text, float& scale, std::string& why);

// The folder a file's path lies in ("." for a bare name, "/" at the root),
// and the file's own name.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);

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

    // Pixels per design point of a picture found at `path`: the scale file of
    // the search path it was found on (or of its own directory), read once per
    // directory; 1 without one, and 1 (logged once) when the file is damaged.
    // A scale set with setPictureScale holds for every directory instead.
    float pictureScaleOf(const std::string& path);
    // The players' --assets-scale; 0 lets the directories' scale files say again.
    void setPictureScale(float scale) { forcedScale_ = scale; }
    float forcedPictureScale() const { return forcedScale_; }

    static bool readFile(const std::string& path, std::string& out);
    // Temporary file, then rename; false and nothing left behind on failure.
    // Writers in other processes, or threads, each write a file of their own.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    // The name of a file on its way to `path`, this writer's own:
    // "NAME.tmp.PID.COUNT".
    static std::string temporaryNameFor(const std::string& path);
    // Removes the files on their way to `path` whose writers were killed.
    static void removeLeftoverTemporaries(const std::string& path);

private:
    std::vector<std::string> searchPaths_;
    std::set<std::string> reportedMissing_;
    std::map<std::string, float> scaleOfDirectory_;
    float forcedScale_ = 0;
    std::string writable_ = "./";
    std::function<void(const std::string&)> onWritable_;
};

}  // namespace engine
