// Text drawn in fonts no layout used before, by our layouts and by pango's
// own matching threads, leaves the leak checker nothing to report even with
// no library suppressed: so a program's exit has no suppression to match
// and need not symbolize itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/text/TextLayout.h"
#include "tests/support/SelfChild.h"

TEST(FontLeaks, TextInFontsNotUsedBeforeLeavesNoLeakWithNoLibrarySuppressed)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "this build has no leak checker";
#endif
    int status = testsupport::runSelf("FontLeaks.DISABLED_DrawTextInManyFonts",
        { "JV_LEAK_SUPPRESSIONS=none", "ASAN_OPTIONS=detect_leaks=1:exitcode=23" });
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the leak checker found blocks the font libraries left (23), or the drawing failed";
}

TEST(FontLeaks, DISABLED_DrawTextInManyFonts)
{
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    const char* texts[] = { "Living room lamp 21.5\u00B0C", "\u5F55\u50CF\u65F6\u957F\uFF1A\u540E\u95E8", "Kitchen plug" };
    double y = 0;
    int n = 0;
    for (double size : { 9.0, 13.0, 17.5, 23.0 }) {
        for (auto font : { UIFont::systemFontOfSize(size), UIFont::boldSystemFontOfSize(size),
                 UIFont::italicSystemFontOfSize(size), UIFont::monospacedSystemFontOfSize(size) }) {
            auto label = std::make_shared<UILabel>(CGRectMake(0, y, 320, 30));
            label->setFont(font);
            label->setText(texts[n++ % 3]);
            root->addSubview(label);
            TextLayout layout(NSAttributedString(label->text()), { .font = font });
            EXPECT_GT(layout.size().width, 0);
            EXPECT_GE(layout.lineCount(), 1);
            y += 28;
        }
    }
    ASSERT_TRUE(ViewRenderer::snapshot(*root, 1));
}
