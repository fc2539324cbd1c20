// The empty page's cell: what it says before it knows its page, each
// page's own tip and picture in both languages, and a type it does not
// know leaving it as it was.

#include <gtest/gtest.h>

#include <string>

#include "features/scene/tab/JVDefaultSceneIndexEmptyCell.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/AppResources.h"

// Makes a fresh cell for each language and takes it through an unknown type, the scenes page and
// the automations page in turn, then lays it out and checks the frames. The language and main
// bundle are process-wide, so they are set before the cell is built, which reads its first tip
// then, and put back when the test ends.
TEST(JVDefaultSceneIndexEmptyCell, ItSaysThereIsNothingUntilItsPageIsNamedInEitherLanguage)
{
    testsupport::ScopedAppResources resources;
    // Holds the bundle that was in place before the next line swaps it. As a destructor it also
    // runs when an ASSERT leaves the test early, and before the resources declared above it are
    // released.
    struct Restore {
        std::shared_ptr<NSBundle> bundle;
        ~Restore()
        {
            NSLocale::setPreferredLanguages(std::nullopt);
            NSBundle::setMainBundle(bundle);
        }
    } restore { NSBundle::mainBundle() };
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    struct Case {
        const char* language;
        const char* nothing;
        const char* scenes;
        const char* automations;
    };
    // A null text means the exact words are not compared. For zh-Hans the scenes tip is just
    // required to differ from the "nothing" tip.
    const Case cases[] = {
        { "en", "No devices yet", "No tap-to-run scenes yet", "No automations yet" },
        { "zh-Hans", "\u6682\u65E0\u8BBE\u5907", nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        auto cell = std::make_shared<JVDefaultSceneIndexEmptyCell>(CGRect::make(16, 9, 343, 317));
        EXPECT_EQ(cell->tipLabel()->text(), c.nothing);
        EXPECT_FALSE(cell->emptyImageView()->image());
        EXPECT_FALSE(cell->isUserInteractionEnabled());
        // A type it does not know changes nothing.
        cell->setType(7);
        EXPECT_EQ(cell->tipLabel()->text(), c.nothing);
        EXPECT_FALSE(cell->emptyImageView()->image());
        cell->setType(JVDefaultSceneIndexEmptyCell::kScenes);
        EXPECT_NE(cell->tipLabel()->text(), c.nothing);
        if (c.scenes) {
            EXPECT_EQ(cell->tipLabel()->text(), c.scenes);
        }
        EXPECT_EQ(cell->emptyImageView()->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_empty"));
        // The comparison above would also hold if both images were null, so this makes sure the
        // picture was really found.
        ASSERT_TRUE(cell->emptyImageView()->image());
        cell->setType(JVDefaultSceneIndexEmptyCell::kAutomations);
        if (c.automations) {
            EXPECT_EQ(cell->tipLabel()->text(), c.automations);
        }
        EXPECT_EQ(cell->emptyImageView()->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_auto_empty"));
        ASSERT_TRUE(cell->emptyImageView()->image());
        // The picture 50 points down, centred; the tip 10 under it.
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->emptyImageView()->frame().origin.y, 50);
        // Measured in the cell's own coordinates, so the cell's x of 16 plays no part: half of 343
        // is 171.5, with half a point allowed for rounding.
        EXPECT_NEAR(cell->emptyImageView()->frame().center().x, 343 / 2.0, 0.5);
        EXPECT_EQ(cell->tipLabel()->frame().origin.y, cell->emptyImageView()->frame().maxY() + 10);
    }
}
