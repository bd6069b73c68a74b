/*
 * Makes a uniquely named directory and deletes it with its contents when the owning object is
 * destroyed or assigned over. A non-empty path_ marks ownership, so a moved-from object, or one
 * whose directory could not be made, removes nothing.
 */
#include "storage/ScratchDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::string baseFor(ScratchDirectory::Place place) {
    std::error_code error;
    if (place == ScratchDirectory::Place::Memory && std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

ScratchDirectory::ScratchDirectory(const std::string& prefix, Place place) {
    std::string pattern = baseFor(place) + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X characters in pattern itself, so the string is the real path only
    // after it succeeds.
    if (::mkdtemp(pattern.data())) path_ = std::move(pattern);
}

ScratchDirectory::~ScratchDirectory() { remove(); }

ScratchDirectory::ScratchDirectory(ScratchDirectory&& other) noexcept : path_(std::exchange(other.path_, {})) {}

ScratchDirectory& ScratchDirectory::operator=(ScratchDirectory&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void ScratchDirectory::remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

}  // namespace engine
