#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage/Files.h"
#include "storage/ScratchDirectory.h"

using engine::FileSystem;

namespace {

std::string contentOf(const std::string& path) {
    std::string text;
    return FileSystem::readFile(path, text) ? text : "(none)";
}

// Two instances of the game share a picture at the same moment: each one's
// file on its way must be its own, or one write takes the other's half-written
// file for its own (or fails on it).
TEST(AtomicWriteTest, APeersFileOnItsWayIsLeftAlone) {
    engine::ScratchDirectory dir("atomic-write");
    const std::string path = dir.path() + "/share.png";
    const std::string peersTemporary = path + ".tmp";
    ASSERT_TRUE(FileSystem::writeFileAtomically(peersTemporary, "the peer, half-way"));

    EXPECT_TRUE(FileSystem::writeFileAtomically(path, "ours"));
    EXPECT_EQ(contentOf(path), "ours");
    EXPECT_EQ(contentOf(peersTemporary), "the peer, half-way");
}

TEST(AtomicWriteTest, AFailedWriteLeavesTheOldFileAndNoLeftovers) {
    engine::ScratchDirectory dir("atomic-write");
    const std::string path = dir.path() + "/share.png";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "old"));
    // The name is taken by a folder: the rename cannot replace it.
    const std::string blocked = dir.path() + "/folder";
    std::filesystem::create_directory(blocked);
    std::filesystem::create_directory(blocked + "/inside");
    EXPECT_FALSE(FileSystem::writeFileAtomically(blocked, "new"));
    EXPECT_EQ(contentOf(path), "old");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

}  // namespace
