// The look's choices apart from the cloud: how each page of the style panel
// lays its entries out on narrow and wide screens, and which icon a new
// scene gets.

#include <gtest/gtest.h>

#include "features/scene/edit/JVSceneCustomStyleVC.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"

TEST(JVSceneCustomStyleVC, EachPageLaysItsEntriesOutByTheScreensWidth)
{
    using Kind = JVSceneCustomStyleVC::Kind;
    struct Case {
        Kind kind;
        double screen;
        std::size_t perLine;
        double width, height, top;
    } cases[] = {
        // (width - 2 x margin) / per line - 1; the page's 259 points less the margins.
        { Kind::Colors, 375, 4, 375.0 / 4 - 1, 219.0 / 3, 0 },
        { Kind::Colors, 320, 3, 320.0 / 3 - 1, 219.0 / 3, 0 },
        { Kind::Icons, 375, 6, 345.0 / 6 - 1, 199.0 / 3, 0 },
        { Kind::Icons, 320, 4, 290.0 / 4 - 1, 199.0 / 3, 0 },
        { Kind::Pictures, 375, 4, 365.0 / 4 - 1, 259.0 / 3.5, 10 },
        { Kind::Pictures, 320, 3, 310.0 / 3 - 1, 259.0 / 3.5, 10 },
        { Kind::Pictures, 414, 4, 404.0 / 4 - 1, 259.0 / 3.5, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " at " << c.screen);
        auto g = JVSceneCustomStyleVC::gridOf(c.kind, c.screen);
        EXPECT_EQ(g.perLine, c.perLine);
        EXPECT_DOUBLE_EQ(g.entryWidth, c.width);
        EXPECT_DOUBLE_EQ(g.entryHeight, c.height);
        EXPECT_DOUBLE_EQ(g.topInset, c.top);
    }
    EXPECT_DOUBLE_EQ(JVSceneCustomStyleVC::kSegmentHeight + JVSceneCustomStyleVC::kPageHeight, 336);
}

TEST(JVSceneStyleDataSource, ANewScenesIconIsTheLabelIconWhenThereIsOne)
{
    auto source = std::make_shared<JVSceneStyleDataSource>();
    // Any random pick would be the first.
    source->setRandom([](std::size_t) { return std::size_t(0); });
    source->setChoices({ "#FF8A1F" }, { "https://icons/moon.png", "https://icons/red_label.png", "https://icons/blue_label.png" }, {});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(source->getRandomIcon(), "https://icons/red_label.png");
    source->setChoices({ "#FF8A1F" }, { "https://icons/moon.png", "https://icons/label.png.old" }, {});
    EXPECT_EQ(source->getRandomIcon(), "https://icons/moon.png") << "a random one without a label icon";
    source->setChoices({}, {}, {});
    EXPECT_EQ(source->getRandomIcon(), "");
    EXPECT_EQ(source->getRandomColor(), "");
    EXPECT_EQ(source->getRandomPicture(), "");
    // Colours and pictures are drawn at the random index, each from its own list.
    source->setRandom([](std::size_t count) { return count - 1; });
    source->setChoices({ "#111111", "#222222" }, { "https://icons/moon.png" }, { "https://covers/a.png", "https://covers/b.png", "https://covers/c.png" });
    EXPECT_EQ(source->getRandomColor(), "222222");
    EXPECT_EQ(source->getRandomPicture(), "https://covers/c.png");
    EXPECT_EQ(source->getRandomIcon(), "https://icons/moon.png");
}
