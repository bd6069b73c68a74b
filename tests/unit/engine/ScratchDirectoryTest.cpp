#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "storage/ScratchDirectory.h"

using engine::ScratchDirectory;

namespace {

// Sets TMPDIR for one test and puts back what was there.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& path) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> old_;
};

TEST(ScratchDirectoryTest, IsMadeFreshAndGoesWithEverythingInIt) {
    std::string path;
    {
        ScratchDirectory scratch("tiara-scratch-test");
        ASSERT_TRUE(scratch.isMade());
        path = scratch.path();
        EXPECT_NE(path.find("/tiara-scratch-test-"), std::string::npos);
        std::filesystem::create_directories(path + "/inner");
        std::ofstream(path + "/inner/file.txt") << "kept until the end";
        ScratchDirectory other("tiara-scratch-test");
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A folder that cannot be made is not made: nothing else (such as the
// temporary folder itself) stands in for it and is removed at the end.
TEST(ScratchDirectoryTest, WhereNoneCanBeMadeItIsEmptyAndRemovesNothing) {
    ScratchDirectory outer("tiara-scratch-test");
    ASSERT_TRUE(outer.isMade());
    std::ofstream(outer.path() + "/marker") << "must stay";
    {
        TemporaryFolder missing(outer.path() + "/no such folder");
        ScratchDirectory scratch("tiara-scratch-test");
        EXPECT_FALSE(scratch.isMade());
        EXPECT_EQ(scratch.path(), "");
    }
    EXPECT_TRUE(std::filesystem::exists(outer.path() + "/marker"));
}

TEST(ScratchDirectoryTest, AMovedDirectoryHasOneOwner) {
    ScratchDirectory first("tiara-scratch-test");
    const std::string path = first.path();
    ScratchDirectory second = std::move(first);
    EXPECT_EQ(second.path(), path);
    EXPECT_FALSE(first.isMade());  // NOLINT(bugprone-use-after-move): a moved-from one owns nothing
    {
        ScratchDirectory third("tiara-scratch-test");
        const std::string replaced = third.path();
        third = std::move(second);
        EXPECT_FALSE(std::filesystem::exists(replaced));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
