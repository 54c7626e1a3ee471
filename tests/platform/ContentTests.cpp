/*
 * Writes files into the fixture's content folder, reads them back through Content by root-relative
 * path, and checks the bytes, the joined path and the result for a missing file. A second test
 * skips the fixture and checks that the root search ends at a folder holding a known scene and
 * font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Content.h"
#include "EngineFixture.h"
#include "ContentEngine.h"

namespace {
using ContentTest = EngineTest;

TEST_F(ContentTest, ReadsAFileUnderTheRootByteForByte) {
    // Zero bytes and a size past any small read buffer: a text-mode or C-string read would cut it.
    std::string bytes(70000, 'x');
    bytes[3] = '\0';
    bytes[69999] = '\xff';
    content_.Write("scenes/big.bin", bytes);

    // Starts non-empty so that a read which appended to the old text would fail the comparison.
    std::string out = "stale";
    ASSERT_TRUE(Content::ReadAll("scenes/big.bin", out));
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(Content::Where("scenes/big.bin"), content_.path().string() + "/scenes/big.bin");

    EXPECT_FALSE(Content::ReadAll("scenes/missing.json", out));
}

TEST(ContentRoot, ABuildFolderFindsTheContentBesideItsExecutables) {
    const std::filesystem::path root = Content::FindRoot();
    EXPECT_EQ(root.filename(), "content");
    EXPECT_TRUE(std::filesystem::exists(root / "scenes" / "game.json")) << root;
    EXPECT_TRUE(std::filesystem::exists(root / "fonts" / "DejaVuSans-Bold.ttf")) << root;
}
}  // namespace
