// The category browser's cells: the level-1 rows with their selection
// bar, the products with the cloud's pictures (the placeholder without
// one) and their capability line, and the group titles between hairlines.
#include "tests/features/pairing/PairingScreenFixture.h"

#include <algorithm>

#include "features/pairing/browser/JVADeviceHeaderView.h"
#include "features/pairing/browser/JVAManualContentCollectionViewCell.h"
#include "features/pairing/browser/JVAManualMenuTableViewCell.h"
#include "features/pairing/browser/JVActivatorManualViewController.h"
#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/webimage/JVWebImageAppSession.h"

namespace {

// Checks the browser's cells in two ways: on the opened root page, filled from a catalogue put on
// the local cloud, and alone, built directly and laid out at a fixed frame. pictured() makes the
// products for the catalogue, which has to be on the cloud before openRoot(); shown() then gathers
// the visible cells of one class from the window in reading order, so the tests can index them.
// The shared image manager's caches are emptied before and after each test.
class PairingCatalogueCellsTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the set-up would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        JVWebImageAppSession::install();
        // The manager is shared across tests. A picture left in memory or on disk would show
        // without being loaded from this test's cloud.
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
    }

    void TearDown() override
    {
        // An empty provider takes the session configuration away from the shared manager while the
        // fixture still stands; the base TearDown comes last because the rest of this test was
        // built on top of it.
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
        PairingScreenFixture::TearDown();
    }

    Value pictured(const char* pid, const char* name, const char* icon, const char* capability)
    {
        Value item = product(pid, name, { 1 });
        // A null icon is sent as an empty text, not left out, and gives the product without a
        // picture. An icon name becomes a URL on this test's own cloud.
        item.set("icon", icon ? Value(CloudPictures::url(*cloud, icon)) : Value(""));
        item.set("activatorDes", capability);
        return item;
    }

    // On screen, in reading order: the lists keep cells they may reuse hidden.
    template<class T> std::vector<std::shared_ptr<T>> shown()
    {
        std::vector<std::shared_ptr<T>> found;
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& v) {
            // Hiding a view hides all that is under it, so the walk stops here for the whole
            // branch, whether or not the view is a T.
            if (v->isHidden())
                return;
            if (auto cell = std::dynamic_pointer_cast<T>(v))
                found.push_back(cell);
            for (const auto& sub : v->subviews())
                walk(sub);
        };
        walk(window);
        // With no target view the point is converted to window coordinates, which puts cells of
        // different superviews and scroll positions on one scale.
        auto origin = [](const std::shared_ptr<T>& v) { return v->convertPoint_toView(CGPoint { 0, 0 }, nullptr); };
        std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
            CGPoint pa = origin(a), pb = origin(b);
            // Top to bottom, then left to right among cells with exactly the same y. Origins (100,
            // 0), (10, 120) and (10, 0) come out as (10, 0), (100, 0), (10, 120), whatever the
            // order of the subviews.
            return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
        });
        return found;
    }
};

} // namespace

TEST_F(PairingCatalogueCellsTest, TheBrowserShowsTheCloudsPicturesCapabilitiesAndGroupTitles)
{
    // The three products cover a picture with a capability, a picture without one, and a
    // capability without a picture. The cases further down follow this order.
    Value lighting = Value::dict({ { "name", "Lighting" }, { "level1Code", "lighting" }, { "type", "1" },
        { "groups", Value::array({ Value::dict({ { "name", "Lamps" },
            { "level3Items", Value::array({ pictured(kProduct, "Wi-Fi bulb", "device_lamp.png", "Wi-Fi"),
                pictured("demo.plug", "Wi-Fi plug", "device_plug.png", ""), pictured("bare.lamp", "Bare lamp", nullptr, "Zigbee") }) } }) }) } });
    Value electrical = Value::dict({ { "name", "Electrical" }, { "level1Code", "electrical" }, { "type", "2" },
        { "groups", Value::array({ Value::dict({ { "name", "Plugs" },
            { "level3Items", Value::array({ pictured("el.plug", "Plug", "device_plug.png", "Wi-Fi") }) } }) }) } });
    ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, Value::array({ lighting, electrical })));
    ASSERT_TRUE(openRoot());
    auto placeholder = UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder");
    ASSERT_TRUE(placeholder);
    // The placeholder is 64 points wide, the cloud's pictures 96.
    auto isPlaceholder = [&](const UIImagePtr& image) { return image && image->size().width == placeholder->size().width; };
    // Gathered anew at each call, since the grid may swap or reuse its cells while the catalogue
    // and the pictures come in.
    auto products = [&] { return shown<JVAManualContentCollectionViewCell>(); };
    // The pictures come from the cloud after the grid is built.
    ASSERT_TRUE(until([&] {
        auto cells = products();
        // The size is tested first and guards the indexing while the grid is still empty. Only two
        // pictures are waited for: the third product has none and keeps its placeholder, so a wait
        // for it would run out.
        return cells.size() == 3 && cells[0]->imageV()->image() && !isPlaceholder(cells[0]->imageV()->image())
            && cells[1]->imageV()->image() && !isPlaceholder(cells[1]->imageV()->image());
    }, 20));
    settle();
    auto cells = products();
    // The capability stands in brackets, "Wi-Fi" becoming "(Wi-Fi)". With an empty capability the
    // label must be hidden, and its text is then not compared.
    struct Case {
        const char* name;
        bool capability;
        const char* capabilityText;
        bool picture;
    } cases[] = { { "Wi-Fi bulb", true, "(Wi-Fi)", true }, { "Wi-Fi plug", false, "", true }, { "Bare lamp", true, "(Zigbee)", false } };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cells[i]->accessibilityIdentifier(), "catalog_mode2_list");
        EXPECT_EQ(cells[i]->titleLabel()->attributedText().string(), cases[i].name);
        EXPECT_EQ(!cells[i]->capabilityLabel()->isHidden(), cases[i].capability);
        if (cases[i].capability) {
            EXPECT_EQ(cells[i]->capabilityLabel()->attributedText().string(), cases[i].capabilityText);
        }
        ASSERT_TRUE(cells[i]->imageV()->image());
        EXPECT_EQ(isPlaceholder(cells[i]->imageV()->image()), !cases[i].picture);
        // A square picture inside the side margins, the name under it.
        auto picture = cells[i]->imageV()->frame();
        EXPECT_DOUBLE_EQ(picture.size.width, picture.size.height);
        EXPECT_DOUBLE_EQ(cells[i]->titleLabel()->frame().origin.y, picture.origin.y + picture.size.height);
    }
    auto headers = shown<JVADeviceHeaderView>();
    // The grid holds the selected category's groups only, so "Plugs" of the second category has no
    // header yet.
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0]->titleLabel()->text(), "Lamps");
    auto rows = shown<JVAManualMenuTableViewCell>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->isSelectedRow());
    EXPECT_FALSE(rows[0]->indicatorBar()->isHidden());
    EXPECT_TRUE(rows[1]->indicatorBar()->isHidden());
    EXPECT_EQ(rows[0]->accessibilityIdentifier(), "catalog_mode1_list");
    // Taken after the wait for the pictures and before the selection moves; the reference shows
    // the first category with its pictures loaded.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "catalogue_pictures"));

    // Another category: the bar moves with the selection.
    ASSERT_TRUE(tap("Electrical"));
    ASSERT_TRUE(until([&] { return shows("Plug"); }, 10));
    // The rows are gathered again, because the table may have replaced the cells held from before
    // the tap.
    rows = shown<JVAManualMenuTableViewCell>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->isSelectedRow());
    EXPECT_TRUE(rows[0]->indicatorBar()->isHidden());
    EXPECT_FALSE(rows[1]->indicatorBar()->isHidden());
}

TEST_F(PairingCatalogueCellsTest, AMenuRowRestoresItsLookWhenItIsNoLongerSelected)
{
    // One cell is bound three times, as a reused one would be: the last binding has to undo
    // everything the second one changed.
    auto row = std::make_shared<JVAManualMenuTableViewCell>();
    row->setFrame(CGRect::make(0, 0, 94, 60));
    EXPECT_EQ(row->reuseIdentifier(), JVAManualMenuTableViewCell::kClassName);
    EXPECT_EQ(row->selectionStyle(), UITableViewCellSelectionStyle::None);
    row->bindTitle_selected("Lighting", false);
    // Remembered before the row is selected, so the last check compares with the cell's own plain
    // look and not with a fixed colour.
    auto plainColour = row->titleLabel()->textColor();
    row->bindTitle_selected("Lighting", true);
    EXPECT_FALSE(row->indicatorBar()->isHidden());
    EXPECT_TRUE(row->contentView()->backgroundColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_FALSE(row->titleLabel()->textColor()->isEqual(*plainColour));
    row->bindTitle_selected("Lighting", false);
    EXPECT_TRUE(row->indicatorBar()->isHidden());
    EXPECT_TRUE(row->contentView()->backgroundColor()->isEqual(*UIColor::clearColor()));
    EXPECT_TRUE(row->titleLabel()->textColor()->isEqual(*plainColour));
    row->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(row->titleLabel()->frame().origin.x, 18);
    // The title starts 18 from the left and stops 5 short of the right edge, which leaves 94 - 18
    // - 5 = 71 points.
    EXPECT_DOUBLE_EQ(row->titleLabel()->frame().size.width, 94 - 18 - 5);
}

TEST_F(PairingCatalogueCellsTest, AGroupTitleKeepsItsHairlinesAtTheirDistances)
{
    // The scale against a screen 375 points wide. On one of 414, u is 1.104 and the title may be
    // 169 * 1.104, about 186.6 points wide; the header built below stays 281 wide on any screen.
    double u = JV_ScreenWidth() / 375;
    struct Case {
        const char* title;
        bool wraps;
    } cases[] = { { "Lamps", false }, { "Ceiling lights, wall lights, floor lamps and every other kind of light", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto header = std::make_shared<JVADeviceHeaderView>(CGRect::make(0, 0, 281, 60));
        header->updateTitleText(c.title);
        header->layoutIfNeeded();
        auto title = header->titleLabel()->frame();
        auto left = header->leftLineView()->frame();
        auto right = header->rightLineView()->frame();
        EXPECT_LE(title.size.width, u * 169 + 0.001);
        EXPECT_NEAR(title.origin.x + title.size.width / 2, 281.0 / 2, 0.5) << "centred";
        // With u = 1 and a title 61 wide, the title runs from 110 to 171, the left line from 20 to
        // 100 and the right one from 181 to 261. A wider title shortens both lines.
        EXPECT_NEAR(left.origin.x, u * 20, 0.001);
        EXPECT_NEAR(left.origin.x + left.size.width, title.origin.x - u * 10, 0.001);
        EXPECT_NEAR(right.origin.x, title.origin.x + title.size.width + u * 10, 0.001);
        EXPECT_NEAR(right.origin.x + right.size.width, 281 - u * 20, 0.001);
        EXPECT_EQ(left.size.height, 1);
        double oneLine = header->titleLabel()->font()->lineHeight();
        // One line is about one line height and two are about twice that, so a bound at 1.5 tells
        // them apart without depending on rounding.
        EXPECT_EQ(title.size.height > oneLine * 1.5, c.wraps);
        EXPECT_LE(title.size.height, oneLine * 2 + 1) << "two lines at most";
    }
}

// The menu is a table and the products a grid, each of cells the list
// makes from the class registered under the class's name; a group's
// title is the grid's section header, none for an untitled group.
TEST_F(PairingCatalogueCellsTest, TheMenuIsATableAndTheProductsAGridOfRegisteredCellsAndHeaders)
{
    // The first group's name is the text "undefined", which the browser treats as no title. Its
    // section stays without a header, while "Lamps" in section 1 has one, so both kinds stand in
    // the same grid.
    Value lighting = Value::dict({ { "name", "Lighting" }, { "level1Code", "lighting" }, { "type", "1" },
        { "groups", Value::array({ Value::dict({ { "name", "undefined" },
                                       { "level3Items", Value::array({ pictured(kProduct, "Wi-Fi bulb", nullptr, "") }) } }),
            Value::dict({ { "name", "Lamps" },
                { "level3Items", Value::array({ pictured("demo.plug", "Wi-Fi plug", nullptr, ""), pictured("bare.lamp", "Bare lamp", nullptr, "") }) } }) }) } });
    Value electrical = Value::dict({ { "name", "Electrical" }, { "level1Code", "electrical" }, { "type", "2" },
        { "groups", Value::array({ Value::dict({ { "name", "Plugs" },
            { "level3Items", Value::array({ pictured("el.plug", "Plug", nullptr, "Wi-Fi") }) } }) }) } });
    ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, Value::array({ lighting, electrical })));
    ASSERT_TRUE(openRoot());
    auto root = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
    ASSERT_TRUE(root);
    auto manual = root->manualPage();
    auto menu = manual->menuTableView();
    auto grid = manual->collectionView();
    ASSERT_TRUE(menu && grid);
    // The groups reach the grid after the page has opened. There is one section for each group of
    // the selected category, hence 2.
    ASSERT_TRUE(until([&] { return grid->numberOfSections() == 2; }));
    EXPECT_EQ(menu->numberOfRowsInSection(0), 2);
    for (long row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<JVAManualMenuTableViewCell>(menu->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
        // A table returns null for a row that is not on screen, so this also checks that both rows
        // are in sight.
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->reuseIdentifier(), JVAManualMenuTableViewCell::kClassName);
        EXPECT_EQ(cell->frame().height(), 60);
        EXPECT_EQ(cell->isSelectedRow(), row == 0);
    }
    EXPECT_EQ(grid->tag(), 9527);
    EXPECT_TRUE(grid->alwaysBounceVertical());
    EXPECT_EQ(grid->contentInset().bottom, 30);
    EXPECT_EQ(grid->numberOfItemsInSection(0), 1);
    EXPECT_EQ(grid->numberOfItemsInSection(1), 2);
    // The second item of the second section. "Bare lamp" here shows that sections follow the order
    // of the groups and items the order of the products.
    auto product = std::dynamic_pointer_cast<JVAManualContentCollectionViewCell>(
        grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 1)));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->titleLabel()->attributedText().string(), "Bare lamp");
    double u = JV_ScreenWidth() / 375;
    // The expected width comes from the controller's own formula for this screen, so the check is
    // that the layout uses it, not what the number is.
    EXPECT_DOUBLE_EQ(product->frame().width(), JVActivatorManualViewController::productCellWidth(JV_ScreenWidth()));
    EXPECT_DOUBLE_EQ(product->imageV()->frame().width(), product->frame().width() - 24 * u) << "square inside its margins";
    auto titled = std::dynamic_pointer_cast<JVADeviceHeaderView>(
        grid->supplementaryViewForElementKind_atIndexPath(UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem_inSection(0, 1)));
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->titleLabel()->text(), "Lamps");
    EXPECT_DOUBLE_EQ(titled->frame().height(), 60 * u);
    auto untitled = grid->supplementaryViewForElementKind_atIndexPath(UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem_inSection(0, 0));
    // Both outcomes count as no header: the grid may have no view there at all, or one of height
    // zero.
    EXPECT_TRUE(!untitled || untitled->frame().height() == 0) << "no header over an untitled group";
    auto first = grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0));
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->frame().minY(), 20) << "an untitled first group starts 20 lower";

    // A row of the menu selects its category.
    ASSERT_TRUE(tap("Electrical"));
    // The fall from two sections to one tells the new category's groups from the old ones; the
    // items are asked for only once the section count fits.
    ASSERT_TRUE(until([&] { return grid->numberOfSections() == 1 && grid->numberOfItemsInSection(0) == 1; }));
    auto selected = std::dynamic_pointer_cast<JVAManualMenuTableViewCell>(menu->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected->isSelectedRow());
    EXPECT_TRUE(shows("Plug"));
}
