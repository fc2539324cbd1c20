/*
 * Checks that the general pasteboard keeps text, counts changes and mirrors an attached clipboard,
 * here a fake one held in memory.
 */
#include <gtest/gtest.h>

#include "platform/uikit/pasteboard/UIPasteboard.h"

namespace {

class RecordingClipboard : public UIPasteboard::Backend {
public:
    std::optional<std::string> held;
    int writes { 0 };
    std::optional<std::string> read() override { return held; }
    void write(const std::optional<std::string>& text) override
    {
        held = text;
        ++writes;
    }
};

class PasteboardTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Detaches the backend before clearing, so the clearing does not reach the clipboard. The
        // pasteboard is shared, so text left here would show up in later tests.
        UIPasteboard::generalPasteboard().setBackend(nullptr);
        UIPasteboard::generalPasteboard().setString(std::nullopt);
    }
};

TEST_F(PasteboardTest, KeepsTextAndCountsEveryChange)
{
    auto& board = UIPasteboard::generalPasteboard();
    board.setString(std::nullopt);
    EXPECT_FALSE(board.hasStrings());
    // The count is compared with this starting value because earlier tests may have raised it.
    long before = board.changeCount();

    board.setString("first");
    board.setString("");
    EXPECT_EQ(board.string(), std::optional<std::string>(""));
    EXPECT_TRUE(board.hasStrings()) << "an empty copy is still a copy";
    EXPECT_EQ(board.changeCount(), before + 2);

    board.setString(std::nullopt);
    EXPECT_EQ(board.string(), std::nullopt);
}

TEST_F(PasteboardTest, DesktopClipboardIsMirroredBothWays)
{
    auto& board = UIPasteboard::generalPasteboard();
    auto clipboard = std::make_shared<RecordingClipboard>();
    board.setBackend(clipboard);

    board.setString("to the desktop");
    EXPECT_EQ(clipboard->held, std::optional<std::string>("to the desktop"));

    // Changes the clipboard behind the pasteboard's back, as another program would. The next read
    // must ask the backend and not return the text last set.
    clipboard->held = "copied elsewhere";
    EXPECT_EQ(board.string(), std::optional<std::string>("copied elsewhere"));

    board.setBackend(nullptr);
    EXPECT_EQ(board.string(), std::optional<std::string>("to the desktop")) << "detached, the app's own copy remains";
}

} // namespace
