#pragma once
// A fresh directory of the caller's own, removed with everything in it when
// the value goes: the simulator's default writable folder, each test's and
// benchmark's pictures and settings.

#include <string>

namespace engine {

class ScratchDirectory {
public:
    // Where it is made: the temporary folder ($TMPDIR, else /tmp), or memory
    // (/dev/shm where the machine has it) for work that syncs many writes.
    enum class Place { Temporary, Memory };

    // `prefix` starts the directory's name ("tiara-sim" -> tiara-sim-Ab12Cd).
    // path() is empty when no directory could be made.
    explicit ScratchDirectory(const std::string& prefix, Place place = Place::Temporary);
    ~ScratchDirectory();
    ScratchDirectory(ScratchDirectory&& other) noexcept;
    ScratchDirectory& operator=(ScratchDirectory&& other) noexcept;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Without a trailing slash.
    const std::string& path() const { return path_; }
    bool isMade() const { return !path_.empty(); }

private:
    void remove();
    std::string path_;
};

}  // namespace engine
