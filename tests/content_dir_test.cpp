// Where the game looks for its content: an override, an install beside the executable, or the
// build tree it was made from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/assets.h"

namespace {

namespace fs = std::filesystem;

// Every test gets a temporary root laid out like a Unix prefix, in which only usr/bin exists at
// first. A test that wants an install makes the content folder itself.
class ContentDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests do not delete each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("greyhide_content_dir_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off before TearDown may have left a content folder here, which would
        // pass for an install.
        fs::remove_all(root_);
        fs::create_directories(root_ / "usr" / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Installed() const { return root_ / "usr" / "share" / "greyhide" / "content"; }
    fs::path Executable() const { return root_ / "usr" / "bin" / "greyhide"; }

    fs::path root_;
    const fs::path buildTree_ = "/src/greyhide/content";
};

TEST_F(ContentDirTest, InstalledContentBesideTheExecutableWins) {
    fs::create_directories(Installed());
    EXPECT_EQ(platform::Assets::ChooseContentDir("", Executable(), buildTree_), Installed());
}

TEST_F(ContentDirTest, WithoutAnInstallTheBuildTreeServes) {
    // The build tree's binary has no share/ beside it.
    EXPECT_EQ(platform::Assets::ChooseContentDir("", Executable(), buildTree_), buildTree_);
    // An empty executable path gives no folder to look beside, and the build tree is still the
    // answer.
    EXPECT_EQ(platform::Assets::ChooseContentDir("", fs::path(), buildTree_), buildTree_);
}

TEST_F(ContentDirTest, TheEnvironmentOverridesAnInstall) {
    fs::create_directories(Installed());
    EXPECT_EQ(platform::Assets::ChooseContentDir("/elsewhere/content", Executable(), buildTree_),
              fs::path("/elsewhere/content"));
}

TEST_F(ContentDirTest, AFileInPlaceOfTheContentFolderIsNoInstall) {
    // Only the parent is made, leaving the name content free for a plain file.
    fs::create_directories(Installed().parent_path());
    { std::ofstream(Installed()) << "not a folder"; }
    EXPECT_EQ(platform::Assets::ChooseContentDir("", Executable(), buildTree_), buildTree_);
}

}  // namespace
