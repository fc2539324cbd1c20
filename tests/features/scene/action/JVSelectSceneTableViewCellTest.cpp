// The rule cards of the run-scene and automation-switch pickers as cells:
// the card's place, the gradient of its colour over a picture or flat, the
// mark's picture and disc, the switch's text under the name once marked,
// and a reused cell starting bare.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "features/scene/action/JVSceneSelectAutoTableViewCell.h"
#include "features/scene/action/JVSelectSceneTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

namespace {

// An empty colour or picture stands for a rule without one.
std::shared_ptr<JarvoSmartSceneModel> rule(const char* name, const char* colour, const char* picture)
{
    auto s = std::make_shared<JarvoSmartSceneModel>();
    s->sceneId = "rule-1";
    s->name = name;
    s->displayColor = colour;
    s->background = picture;
    return s;
}

// Brings a cell to the state it has on screen. The item carries the rule as its raw model and the
// picker's mark as custom data: "checked" for scenes, "status" for automations. The frames can be
// read only after the layout at the end, and the identifier is set early because the card's own
// identifier is built from it.
template<class Cell> std::shared_ptr<Cell> shown(std::shared_ptr<JarvoSmartSceneModel> scene, Value data)
{
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setRawModel(std::move(scene));
    item->setCustomData(std::move(data));
    auto cell = std::make_shared<Cell>();
    cell->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), Cell::cellHeight()));
    cell->setAccessibilityIdentifier("chooseauto_list");
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

// The values are ARGB with the alpha in the top byte, so one number compares both colour and
// opacity.
std::vector<std::uint32_t> stops(const JVSelectSceneTableViewCell& cell)
{
    std::vector<std::uint32_t> out;
    for (const auto& c : cell.changeColorLayer()->colors())
        out.push_back(c->argb());
    return out;
}

// The colour the mark's picture is drawn in, at its most opaque pixel.
std::uint32_t inkOf(const UIImagePtr& image)
{
    // Edge pixels are partly transparent and would give a mixed colour, so the highest alpha wins,
    // the first one on a tie. The alpha is then forced to FF to compare with an opaque colour. A
    // fully transparent picture comes out as opaque black, which matches neither expected ink.
    std::uint32_t best = 0;
    // The size is in points and pixels are read by index, hence the scale.
    for (int y = 0; y < int(image->size().height * image->scale()); ++y)
        for (int x = 0; x < int(image->size().width * image->scale()); ++x)
            if ((image->pixelAt(x, y) >> 24) > (best >> 24))
                best = image->pixelAt(x, y);
    return best | 0xFF000000u;
}

class RuleCardCells : public ::testing::Test {
protected:
    void SetUp() override { resources.emplace(); }
    void TearDown() override { resources.reset(); }
    // Optional, so that the resources are set up and released around each test and not with the
    // fixture's construction.
    std::optional<testsupport::ScopedAppResources> resources;
};

TEST_F(RuleCardCells, TheCardIsTheRulesColourOverItsPictureOrFlat)
{
    struct Case {
        const char* name;
        const char* colour;
        const char* picture;
        // Over a picture the first stop has alpha E6, 230 of 255 or about 90 percent, so the
        // picture shines through. Without a picture both stops are opaque and the card is flat. A
        // rule without a colour falls back to 63A993.
        std::vector<std::uint32_t> stops;
    };
    const Case cases[] = {
        { "a picture", "3D7BE0", "https://pictures.example.com/dusk.png", { 0xE63D7BE0u, 0xFF3D7BE0u } },
        { "no picture", "3D7BE0", "", { 0xFF3D7BE0u, 0xFF3D7BE0u } },
        { "no colour", "", "", { 0xFF63A993u, 0xFF63A993u } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = shown<JVSelectSceneTableViewCell>(rule("Movie time", c.colour, c.picture), Value::dict());
        EXPECT_EQ(stops(*cell), c.stops);
        // The gradient runs from right to left, so the translucent first stop lies at the right
        // edge and the solid one at the left, where the name is.
        EXPECT_EQ(cell->changeColorLayer()->startPoint(), (CGPoint { 1, 0.5 }));
        EXPECT_EQ(cell->changeColorLayer()->endPoint(), (CGPoint { 0, 0.5 }));
        // The card leaves 8 above and below and 16 at the sides: 8 + 76 + 8 makes the cell height
        // of 92.
        EXPECT_EQ(cell->backgroundImageView()->frame(), CGRect::make(16, 8, JV_ScreenWidth() - 32, 76));
        EXPECT_EQ(cell->dimView()->frame(), cell->backgroundImageView()->frame());
        EXPECT_EQ(cell->nameLabel()->text(), "Movie time");
        EXPECT_EQ(cell->backgroundImageView()->accessibilityIdentifier(), "chooseauto_list_card");
        // The first character of an empty text is the terminating zero, so this is true for the
        // cases without a picture.
        if (!*c.picture) {
            EXPECT_FALSE(cell->backgroundImageView()->image()) << "no picture left behind";
        }
    }
    EXPECT_DOUBLE_EQ(JVSelectSceneTableViewCell::cellHeight(), 92);
}

TEST_F(RuleCardCells, TheMarkIsAYellowTickOnAWhiteDiscOrAWhiteRing)
{
    for (bool checked : { true, false }) {
        SCOPED_TRACE(checked);
        auto cell = shown<JVSelectSceneTableViewCell>(rule("Movie time", "", ""), Value::dict({ { "checked", checked } }));
        EXPECT_EQ(cell->isChecked(), checked);
        EXPECT_EQ(cell->checkImageBg()->isHidden(), !checked);
        ASSERT_TRUE(cell->checkImageView()->image());
        // The ink tells the tick from the ring: FFC400 when marked, plain white when not.
        EXPECT_EQ(inkOf(cell->checkImageView()->image()), checked ? 0xFFFFC400u : 0xFFFFFFFFu);
        // Both frames are in the card's coordinates, and the card is 32 narrower than the screen.
        // At a width of 375 the mark ends at 327 and starts at 305, and the name ends at 297.
        const CGRect mark = cell->checkImageView()->frame(), disc = cell->checkImageBg()->frame();
        EXPECT_EQ(mark.size, (CGSize { 22, 22 }));
        EXPECT_DOUBLE_EQ(mark.maxX(), JV_ScreenWidth() - 32 - 16) << "16 from the card's right edge";
        // The disc is smaller than the mark and shares its centre, so it stays 2 points inside the
        // mark on every side.
        EXPECT_EQ(disc.size, (CGSize { 18, 18 }));
        EXPECT_DOUBLE_EQ(disc.midX(), mark.midX());
        EXPECT_DOUBLE_EQ(disc.midY(), mark.midY());
        EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().maxX(), mark.origin.x - 8);
    }
}

TEST_F(RuleCardCells, AMarkedAutomationNamesTheSwitchUnderItsName)
{
    struct Case {
        // Status 0 is unmarked, 1 switches the automation on and 2 switches it off; the mark
        // follows from the status, without a "checked" value.
        unsigned status;
        const char* text;
    };
    const Case cases[] = { { 0, nullptr }, { 1, "Turn on" }, { 2, "Turn off" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto cell = shown<JVSceneSelectAutoTableViewCell>(rule("Lamp follows plug", "", ""), Value::dict({ { "status", c.status } }));
        EXPECT_EQ(cell->selectStatus(), c.status);
        EXPECT_EQ(cell->isChecked(), c.status != 0);
        EXPECT_EQ(cell->subLabel()->isHidden(), c.text == nullptr);
        // A null text is turned into an empty one first, as a std::string can't be made from a
        // null pointer.
        EXPECT_EQ(JVSceneSelectAutoTableViewCell::subTitleOfStatus(c.status), std::string(c.text ? c.text : ""));
        // The card reads as one item: the name, then the switch it gets.
        EXPECT_EQ(jv_accessibilityReadLabel(*cell), c.text ? "Lamp follows plug, " + std::string(c.text) : "Lamp follows plug");
        // The name label is not an item of its own: looking upwards from it must end at the cell.
        EXPECT_EQ(jv_enclosingAccessibilityElement(*cell->nameLabel()), cell.get());
        // The middle of the 76 high card is 38. A marked card puts the name at 26 and the switch
        // at 50; an unmarked one has the name alone at 38.
        const double middle = 76 / 2.0;
        if (c.text) {
            EXPECT_EQ(cell->subLabel()->text(), c.text);
            EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().midY(), middle - 12);
            EXPECT_DOUBLE_EQ(cell->subLabel()->frame().midY(), middle + 12);
            EXPECT_DOUBLE_EQ(cell->subLabel()->frame().origin.x, 16);
        } else {
            EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().midY(), middle);
        }
    }
    // Another status changes nothing.
    auto cell = shown<JVSceneSelectAutoTableViewCell>(rule("Lamp follows plug", "", ""), Value::dict({ { "status", 2 } }));
    // Starting from 2 tells an ignored value from one that resets the status to 0.
    cell->setSelectStatus(7);
    EXPECT_EQ(cell->selectStatus(), 2u);
    EXPECT_EQ(cell->subLabel()->text(), "Turn off");
    // Reused, the card starts bare.
    cell->prepareForReuse();
    // No new item is set after the reuse call, so the bare state is the work of that call alone.
    EXPECT_EQ(cell->nameLabel()->text(), "");
    EXPECT_FALSE(cell->isChecked());
    EXPECT_TRUE(cell->subLabel()->isHidden());
}

} // namespace
