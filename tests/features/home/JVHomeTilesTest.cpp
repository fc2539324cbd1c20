// The list and grid tiles on a 375-point screen: heights, which controls
// show for each kind of tile, and the events they report upward, through
// taps on a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceShareTipCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellContainerView.h"
#include "features/home/tiles/JVSHDeviceNormalCellCallback.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/UIColorJVHex.h"
#include "tests/support/TestSupport.h"

namespace {

// Records the tile events in order.
struct TileEvents : JVSHDeviceNormalCellCallback {
    // Every event lands in this one list, so comparing it with an expected list checks the order
    // and the absence of extra events too. Nothing empties it on a refresh; a test that taps in
    // several rounds has to clear it between them.
    std::vector<std::string> seen;
    // The size event carries no tile name because the callback passes only the view that wants a
    // new height.
    void viewComponentNeedsUpdateSize(UIView&) override { seen.push_back("size"); }
    void deviceCellTapAction(const Tile& t) override { seen.push_back("tap " + t->name); }
    void deviceCell_quickSwitchAction(const Tile& t, bool on) override
    {
        seen.push_back("switch " + t->name + (on ? " on" : " off"));
    }
    void deviceCell_quickItemAction(const Tile& t, const JVJXHomeQuickDataEntity& item) override
    {
        seen.push_back("item " + t->name + " " + item.title);
    }
    void deviceCell_quickFoldAction(const Tile& t, bool folded) override
    {
        seen.push_back("fold " + t->name + (folded ? " folded" : " open"));
    }
};

// An online tile with a switch, no room and no status items; tests change the fields they care
// about before the tile is refreshed. Item i gets the title "Item i" and the point id i + 2, and
// item 1 is the only disabled one, so a list of two or more always holds one item that is drawn
// faded.
std::shared_ptr<JVJXHomeDataEntity> tileData(std::string name, std::size_t quickItems)
{
    auto tile = std::make_shared<JVJXHomeDataEntity>();
    tile->name = std::move(name);
    tile->isOnline = true;
    tile->isQuickToggle = true;
    tile->statusColor = "#81828B";
    tile->statusBackgroundColor = "#F7F8F9";
    tile->statusBorderColor = "#EBEBEB";
    std::vector<JVJXHomeQuickDataEntity> items;
    for (std::size_t i = 0; i < quickItems; ++i)
        items.push_back({ "", "Item " + std::to_string(i), "1", "#60CEFF", Value(std::int64_t(i + 2)), i != 1 });
    // With quickItems at 0 this stores an empty list, not an absent one.
    tile->quickDatas = items;
    return tile;
}

// Puts real tiles in a key window so that taps go through hit testing. SetUp fixes the clock, the
// screen size and the skin before any tile exists; the widths expected below hold only for the
// 375-point screen.
class TilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(1'700'000'000.0);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first, so that work still queued by its views runs out here and does not
        // reach the next test.
        window.reset();
        NSRunLoop::runUntilIdle();
    }
    // Moves the clock on by 1, lays the window out and then drains the run loop. Frames, and
    // anything a tap left queued, are read only after this.
    void settle()
    {
        clock->advance(1);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // Makes a list tile as a list would: the height is measured from the data alone, the frame is
    // set to it, and only then is the tile filled and put in the window. Flags that change the
    // height, such as showQuickControlView, must therefore be set on the data before this call.
    // The fixture's events member keeps the recorder alive for the whole test.
    std::shared_ptr<JVHomeIndexDeviceNormalCellView> listTile(const std::shared_ptr<JVJXHomeDataEntity>& data)
    {
        auto tile = std::static_pointer_cast<JVHomeIndexDeviceNormalCellView>(JVHomeIndexDeviceNormalCellView::getComponentView());
        tile->setEventDelegate(events);
        tile->setFrame(CGRectMake(0, 0, 375, JVHomeIndexDeviceNormalCellView::getViewSizeWithEntity(data, {}).height));
        tile->refreshWithData(data);
        window->addSubview(tile);
        settle();
        return tile;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TileEvents> events { std::make_shared<TileEvents>() };
};

// One kind of list tile: the first fields after the name go into the data, those from height on
// are what the tile must show. tileData() turns the switch on for each case, so a hidden switch is
// the work of the mask or the badge.
struct ListCase {
    const char* name;
    std::size_t quickItems;
    bool unfolded;
    bool masked;
    bool bluetooth;
    std::size_t statusItems;
    // A folded tile is 104 high. An open panel adds 100 for its first row and 80 for a second,
    // with four items to a row: 4 items give 104 + 100 = 204, 5 items give 204 + 80 = 284. A
    // masked tile stays at 104 even with showQuickControlView set.
    double height;
    bool switchShows;
    // Needs quick items and no mask; the cases with no items show no fold row.
    bool foldShows;
    bool badgeShows;
    // A mask dims the card to 0.5, except on a Bluetooth device, which stays at 1.
    double cardAlpha;
    // The mask's border of 1 is drawn on Bluetooth devices as well, so there it is the border and
    // the missing switch that tell a masked tile from a plain one.
    double border;
    double column;
};

class ListTile : public TilesTest, public ::testing::WithParamInterface<ListCase> { };

TEST_P(ListTile, LooksFollowTheTileData)
{
    const auto& c = GetParam();
    auto data = tileData("Lamp", c.quickItems);
    data->showQuickControlView = c.unfolded;
    data->showIconMask = c.masked;
    data->isBluetooth = c.bluetooth;
    for (std::size_t i = 0; i < c.statusItems; ++i)
        data->statusData.push_back({ std::nullopt, "Status " + std::to_string(i), "", false });
    auto tile = listTile(data);
    // The height comes from a static function that sees only the data, so a list can ask for it
    // before it has a tile.
    EXPECT_EQ(JVHomeIndexDeviceNormalCellView::getViewSizeWithEntity(data, {}).height, c.height);
    EXPECT_EQ(!tile->quickSwitchButton()->isHidden(), c.switchShows);
    EXPECT_EQ(!tile->foldRow()->isHidden(), c.foldShows);
    EXPECT_EQ(!tile->statusView()->isHidden(), c.badgeShows);
    EXPECT_DOUBLE_EQ(tile->containerView()->alpha(), c.cardAlpha);
    EXPECT_DOUBLE_EQ(tile->containerView()->layer()->borderWidth(), c.border);
    EXPECT_DOUBLE_EQ(tile->textColumnWidth(), c.column);
}

// Card 343 wide: the column is 263 with nothing on the right, 207 beside
// the switch, 155.5 beside a badge.
INSTANTIATE_TEST_SUITE_P(Tiles, ListTile,
    ::testing::Values(ListCase { "Folded", 3, false, false, false, 0, 104, true, true, false, 1, 0, 207 },
        ListCase { "UnfoldedOneRow", 4, true, false, false, 0, 204, true, true, false, 1, 0, 207 },
        ListCase { "UnfoldedTwoRows", 5, true, false, false, 0, 284, true, true, false, 1, 0, 207 },
        ListCase { "MaskedIgnoresItsPanel", 5, true, true, false, 0, 104, false, false, false, 0.5, 1, 263 },
        ListCase { "BadgeBeatsTheSwitch", 0, false, false, false, 1, 104, false, false, true, 1, 0, 155.5 },
        ListCase { "BluetoothIsNeverDimmed", 0, false, true, true, 0, 104, false, false, false, 1, 1, 263 }),
    [](const auto& info) { return std::string(info.param.name); });

// One badge content and how it is laid out. Each item holds an optional glyph, a title, a subtitle
// and the warning flag, in that order.
struct BadgeCase {
    const char* name;
    std::vector<JVSHDeviceStatusItemEntity> items;
    bool glyphShows;
    // Two lines come either from one warning, with its title over its time, or from two items with
    // a line each. Both drop the font from 12 to 10 so that they fit the badge.
    int lines;
    double fontSize;
    // Set for the two-item text, whose font and line spacing are read from the attributed string;
    // for a single item the label's own font is compared instead.
    bool attributed;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// case would be printed as raw bytes.
void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.name; }

class StatusBadge : public TilesTest, public ::testing::WithParamInterface<BadgeCase> { };

// What the badge beside the name reads for one or two status items.
TEST_P(StatusBadge, ShowsItsItemsAsTheirKindAsks)
{
    const auto& c = GetParam();
    auto data = tileData("Lamp", 0);
    data->statusData = c.items;
    data->statusColor = "#FF5A28";
    auto tile = listTile(data);
    auto badge = tile->statusView();
    ASSERT_FALSE(badge->isHidden());
    auto glyph = badge->textLabel1(), text = badge->textLabel2();
    EXPECT_EQ(!glyph->isHidden(), c.glyphShows);
    EXPECT_EQ(text->numberOfLines(), c.lines);
    EXPECT_EQ(text->textColor()->argb(), jv_colorWithHexString("#FF5A28")->argb());
    auto shown = text->attributedText();
    EXPECT_EQ(shown.string(), c.text);
    if (c.attributed) {
        // Only the attributes at the first character are read, which in the two-item case is the
        // first item's glyph.
        auto attributes = shown.attributesAtIndex(0);
        ASSERT_TRUE(attributes.font);
        EXPECT_DOUBLE_EQ(attributes.font->pointSize(), c.fontSize);
        ASSERT_TRUE(attributes.paragraphStyle);
        EXPECT_DOUBLE_EQ(attributes.paragraphStyle->lineSpacing(), 4);
    } else {
        EXPECT_TRUE(text->font()->isEqual(*UIFont::systemFontOfSize_weight(c.fontSize, UIFontWeight::Semibold)));
    }
    // The separate glyph label serves a single item with an icon. With two items it stays hidden
    // and the glyph is written into the text itself, where each item ends in a space: the glyph,
    // "21 ", a line break, "Open ".
    if (c.glyphShows) {
        EXPECT_EQ(glyph->text(), *c.items[0].statusIcon);
        EXPECT_DOUBLE_EQ(text->frame().minX(), glyph->frame().maxX() + 6) << "the text follows the glyph";
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, StatusBadge,
    ::testing::Values(BadgeCase { "PlainTitle", { { std::nullopt, "Offline", "", false } }, false, 1, 12, false, "Offline" },
        BadgeCase { "GlyphAndTitle", { { "\xEE\x98\x86", "21", "", false } }, true, 1, 12, false, "21" },
        BadgeCase { "WarningTitleOverTime", { { std::nullopt, "Low battery", "10:20", true } }, false, 2, 10, false,
            "Low battery\n10:20" },
        BadgeCase { "TwoItemsTwoLines",
            { { "\xEE\x98\x86", "21", "", false }, { std::nullopt, "Open", "", false } }, false, 2, 10, true,
            "\xEE\x98\x86" "21 \nOpen " }),
    [](const auto& info) { return std::string(info.param.name); });

// The fold text is small: touches a little beside and well below it still fold.
TEST_F(TilesTest, TheFoldRowTakesTouchesBesideAndBelowIt)
{
    auto data = tileData("Lamp", 2);
    auto tile = listTile(data);
    // The fold row's bounds in window coordinates. The tile sits at the window's origin, so the
    // same numbers serve both tile->hitTest() and the tap on the window below.
    CGRect fold = tile->foldRow()->convertRect_toView(tile->foldRow()->bounds(), window.get());
    ASSERT_LT(fold.maxY() + 25, tile->containerView()->frame().maxY()) << "the point lies on the card";
    // These four points bracket the touch margin: 3 points to the left count and 6 do not, 5 to
    // the right count and 8 do not. Below, 25 points still count.
    EXPECT_EQ(tile->hitTest({ fold.minX() - 3, fold.maxY() + 25 }, nullptr), tile->foldRow());
    EXPECT_EQ(tile->hitTest({ fold.maxX() + 5, fold.midY() }, nullptr), tile->foldRow());
    EXPECT_NE(tile->hitTest({ fold.minX() - 6, fold.midY() }, nullptr), tile->foldRow());
    EXPECT_NE(tile->hitTest({ fold.maxX() + 8, fold.midY() }, nullptr), tile->foldRow());

    // The same point once more as a real tap, which shows that no other view in the window takes
    // the touch first.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ fold.minX() - 3, fold.maxY() + 25 }));
    settle();
    EXPECT_EQ(events->seen, (std::vector<std::string> { "size", "fold Lamp open" }));

    // The widened area must go away with the row, or a tile without quick items would have a dead
    // patch that swallows touches meant for the card.
    tile->foldRow()->setHidden(true);
    EXPECT_NE(tile->hitTest({ fold.minX() - 3, fold.maxY() + 25 }, nullptr), tile->foldRow()) << "a hidden row takes nothing";
}

// The recorder changes nothing, so the flag flips by the tile's own hand. "size" comes before
// "fold" each time, and two taps bring flag and height back to where they began.
TEST_F(TilesTest, FoldAsksForItsHeightFirstAndTwoFoldsReturnToTheStart)
{
    auto data = tileData("Lamp", 2);
    auto tile = listTile(data);
    ASSERT_TRUE(UITestDriver::tapView(*tile->foldRow()));
    EXPECT_TRUE(data->showQuickControlView);
    // Two items fill one row: 104 + 100 = 204. The measure follows the flag at once, without a
    // refresh of the tile.
    EXPECT_EQ(JVHomeIndexDeviceNormalCellView::getViewSizeWithEntity(data, {}).height, 204);
    ASSERT_TRUE(UITestDriver::tapView(*tile->foldRow()));
    EXPECT_FALSE(data->showQuickControlView);
    EXPECT_EQ(JVHomeIndexDeviceNormalCellView::getViewSizeWithEntity(data, {}).height, 104);
    EXPECT_EQ(events->seen, (std::vector<std::string> { "size", "fold Lamp open", "size", "fold Lamp folded" }));
}

// The tile only asks: it reports the state wanted and leaves the switch as it is until new data
// arrives. The faded look of a disabled item does not stop its taps either, so the listener has to
// decide what to do with them.
TEST_F(TilesTest, SwitchAsksForTheOppositeAndADisabledItemStillReports)
{
    auto data = tileData("Lamp", 2);
    data->isOpen = true;
    // Set before listTile(), because the frame has to include the open panel for its items to be
    // tapped.
    data->showQuickControlView = true;
    auto tile = listTile(data);
    ASSERT_TRUE(UITestDriver::tapView(*tile->quickSwitchButton()));
    settle();
    EXPECT_TRUE(tile->quickSwitchButton()->isSelected()) << "the switch waits for the device's report";
    auto items = tile->moreControlView()->itemViews();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[1]->alpha(), 0.3, 1e-6);
    ASSERT_TRUE(UITestDriver::tapView(*items[1]));
    EXPECT_EQ(events->seen, (std::vector<std::string> { "switch Lamp off", "item Lamp Item 1" }));
}

// A grid row holds two tiles and passes their events on, each with its own data. Its tiles report
// differently from list tiles: the right tile is open and its switch says "on", where a list tile
// would say "off", and a fold tap sends neither a size event nor a change to the data.
TEST_F(TilesTest, GridRowReportsEachTilesOwnDataAndHidesAMissingRightTile)
{
    auto row = std::static_pointer_cast<JVHomeIndexDeviceSimpleCellContainerView>(
        JVHomeIndexDeviceSimpleCellContainerView::getComponentView());
    row->setEventDelegate(events);
    row->setFrame(CGRectMake(0, 0, 375, JVHomeIndexDeviceSimpleCellContainerView::kHeight));
    auto pair = std::make_shared<JVHomeDeviceContainerEntity>();
    pair->leftCellData = tileData("Left", 2);
    pair->rightCellData = tileData("Right", 0);
    pair->rightCellData->isOpen = true;
    row->refreshWithData(pair);
    window->addSubview(row);
    settle();
    // With 166.5 for each tile, the right one starts at 192.5 and would end at 359, 16 short of
    // the row's 375.
    EXPECT_DOUBLE_EQ(row->leftCell()->frame().size.width, 166.5);
    EXPECT_DOUBLE_EQ(row->rightCell()->frame().origin.x, 192.5);
    // Together with the next check, which finds the right button hidden, this says that the left
    // one shows.
    EXPECT_FALSE(row->rightCell()->moreControlButton()->isHidden() && row->leftCell()->moreControlButton()->isHidden());
    EXPECT_TRUE(row->rightCell()->moreControlButton()->isHidden()) << "no quick items, no fold button";

    ASSERT_TRUE(UITestDriver::tapView(*row->rightCell()->quickSwitchButton()));
    ASSERT_TRUE(UITestDriver::tapView(*row->leftCell()->moreControlButton()));
    EXPECT_EQ(events->seen, (std::vector<std::string> { "switch Right on", "fold Left folded" }))
        << "a grid switch reports the tile's state; a grid fold reports the negation of the data's flag and changes nothing";
    EXPECT_FALSE(pair->leftCellData->showQuickControlView);

    // The row that has just shown two tiles is filled again with no right data, so the right cell
    // has to be hidden by the refresh itself.
    auto single = std::make_shared<JVHomeDeviceContainerEntity>();
    single->leftCellData = tileData("Alone", 0);
    row->refreshWithData(single);
    EXPECT_TRUE(row->rightCell()->isHidden());
}

TEST_F(TilesTest, AGridTilesNameIsOneLineAndMovesDownWhereNoRoomLineOrFoldButtonIs)
{
    struct Case {
        const char* name;
        const char* room;
        std::size_t quickItems;
        // Distance from the icon's bottom at 58 to the top of the name. With neither a room line
        // nor a fold button the name starts at 58 + 18 = 76; either of them moves it up to 58 + 8
        // = 66.
        double gapBelowIcon;
    } cases[] = {
        { "Garage battery camera", "", 0, 18 },
        { "Porch light", "", 0, 18 },
        { "Garage battery camera", "Garage", 0, 8 },
        // The fold button keeps the name up even without a room.
        { "Porch light", "", 3, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.room + " / " + std::to_string(c.quickItems));
        auto row = std::static_pointer_cast<JVHomeIndexDeviceSimpleCellContainerView>(
            JVHomeIndexDeviceSimpleCellContainerView::getComponentView());
        row->setFrame(CGRectMake(0, 0, 375, JVHomeIndexDeviceSimpleCellContainerView::kHeight));
        auto pair = std::make_shared<JVHomeDeviceContainerEntity>();
        pair->leftCellData = tileData(c.name, c.quickItems);
        pair->leftCellData->room = c.room;
        window->addSubview(row);
        row->refreshWithData(pair);
        settle();
        auto tile = row->leftCell();
        auto name = tile->nameLabel();
        EXPECT_EQ(name->numberOfLines(), 1);
        EXPECT_EQ(name->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
        // A height of one text line, give or take a point, shows that the long name is cut off and
        // not wrapped.
        EXPECT_NEAR(name->frame().size.height, name->font()->lineHeight(), 1);
        EXPECT_DOUBLE_EQ(name->frame().minY(), 58 + c.gapBelowIcon);
        EXPECT_LE(name->frame().maxX(), tile->bounds().size.width - 18) << "within the tile";
        // Takes the row out so that the next case has the window to itself.
        row->removeFromSuperview();
    }
}

// In the grid the whole tile fades, to 0.3, while a list tile fades only its card, to 0.5. The
// tile has items and a switch, so both controls would show without the mask.
TEST_F(TilesTest, AMaskedGridTileIsFadedAndFramedWithNoSwitchOrFoldButton)
{
    auto row = std::static_pointer_cast<JVHomeIndexDeviceSimpleCellContainerView>(
        JVHomeIndexDeviceSimpleCellContainerView::getComponentView());
    row->setFrame(CGRectMake(0, 0, 375, JVHomeIndexDeviceSimpleCellContainerView::kHeight));
    window->addSubview(row);
    // Masked first, then plain on the same row: the second pass fails if a refresh leaves behind
    // the fade, the border or the hidden controls of the data before it.
    for (bool masked : { true, false }) {
        SCOPED_TRACE(masked ? "masked" : "plain");
        auto pair = std::make_shared<JVHomeDeviceContainerEntity>();
        pair->leftCellData = tileData("Kitchen plug", 3);
        pair->leftCellData->showIconMask = masked;
        pair->leftCellData->isOnline = !masked;
        row->refreshWithData(pair);
        settle();
        auto tile = row->leftCell();
        EXPECT_NEAR(tile->alpha(), masked ? 0.3 : 1, 1e-6);
        EXPECT_DOUBLE_EQ(tile->layer()->borderWidth(), masked ? 1 : 0);
        EXPECT_EQ(tile->quickSwitchButton()->isHidden(), masked);
        EXPECT_EQ(tile->moreControlButton()->isHidden(), masked);
    }
    row->removeFromSuperview();
}

// Keeps the reported pointers, so a test can check that the very same tip comes back and not an
// equal one.
struct ShareTipEvents : JVSHDeviceShareTipCellCallback {
    std::vector<std::shared_ptr<JVHomeShareHeaderEntity>> tapped;
    void tipCellSetAction(const std::shared_ptr<JVHomeShareHeaderEntity>& tip) override { tapped.push_back(tip); }
};

TEST_F(TilesTest, TheShareTipTakesRoomOnlyWhenShownAndItsButtonReportsTheTip)
{
    struct Case {
        const char* name;
        bool showTip, hideSetButton;
        // A tip that is off takes no room because its measured height is 0; nothing in the row
        // needs to be hidden for that.
        double height;
        // Follows hideSetButton alone, which is why the button still counts as shown when the tip
        // is off.
        bool buttonShows;
    } cases[] = {
        { "shown with its button", true, false, 34, true },
        { "shown without its button", true, true, 34, false },
        { "off", false, false, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tip = std::make_shared<JVHomeShareHeaderEntity>();
        tip->showTip = c.showTip;
        tip->hideSetButton = c.hideSetButton;
        tip->title = "All devices shared with you";
        EXPECT_EQ(JVHomeIndexDeviceShareTipCellView::getViewSizeWithEntity(tip, {}), (CGSize { 375, c.height }));
        auto row = std::static_pointer_cast<JVHomeIndexDeviceShareTipCellView>(JVHomeIndexDeviceShareTipCellView::getComponentView());
        auto listener = std::make_shared<ShareTipEvents>();
        row->setEventDelegate(listener);
        row->setData(tip);
        row->refreshWithData(tip);
        window->addSubview(row);
        settle();
        EXPECT_EQ(!row->button()->isHidden(), c.buttonShows);
        auto title = UITestDriver::findViewWithText("All devices shared with you");
        ASSERT_TRUE(title);
        // Holds for the tip that is off as well: the title's place inside the row does not depend
        // on showTip.
        EXPECT_DOUBLE_EQ(title->frame().maxY(), 34) << "the title sits on the row's bottom";
        if (c.showTip && c.buttonShows) {
            ASSERT_TRUE(UITestDriver::tapView(*row->button()));
            ASSERT_EQ(listener->tapped.size(), 1u);
            EXPECT_EQ(listener->tapped[0], tip) << "the tip's own data";
        }
        // The title is looked up by its text, and each case uses the same one, so a row left in
        // the window could be found in place of the next.
        row->removeFromSuperview();
    }
    // A row that was never given a delegate must take the tap without failing.
    auto row = std::static_pointer_cast<JVHomeIndexDeviceShareTipCellView>(JVHomeIndexDeviceShareTipCellView::getComponentView());
    auto tip = std::make_shared<JVHomeShareHeaderEntity>();
    tip->showTip = true;
    row->setData(tip);
    row->refreshWithData(tip);
    window->addSubview(row);
    settle();
    EXPECT_TRUE(UITestDriver::tapView(*row->button())) << "no listener: the tap is dropped";
    row->removeFromSuperview();
}

} // namespace

// Item views are matched by position: a refresh fills the ones it has, drops the surplus and makes
// what is lacking. Going from 3 to 3, 2 and then 5 items covers all three paths, and each step is
// compared with the one before it, not with the start.
TEST_F(TilesTest, AQuickPanelRefreshedKeepsItsItemViewsAndTheirTapsReportTheNewData)
{
    auto data = tileData("Lamp", 3);
    data->showQuickControlView = true;
    auto tile = listTile(data);
    auto before = tile->moreControlView()->itemViews();
    ASSERT_EQ(before.size(), 3u);

    struct Step {
        const char* what;
        std::size_t items;
        std::size_t keptFromBefore;
    } steps[] = {
        { "the same operations", 3, 3 },
        { "one operation fewer", 2, 2 },
        { "more operations than before", 5, 2 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // A new data object whose titles carry the step's name, so a tap that still reported the
        // old data would show the wrong title.
        auto next = tileData("Lamp", step.items);
        next->showQuickControlView = true;
        for (auto& item : *next->quickDatas)
            item.title = std::string(step.what) + " " + item.title;
        // The height changes with the number of rows, from 204 for up to four items to 284 for
        // five. Without this the second row would have no room in the frame and its items could
        // not be tapped.
        tile->setFrame(CGRectMake(0, 0, 375, JVHomeIndexDeviceNormalCellView::getViewSizeWithEntity(next, {}).height));
        tile->refreshWithData(next);
        settle();
        auto items = tile->moreControlView()->itemViews();
        ASSERT_EQ(items.size(), step.items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Past the end of the old list the comparison is with null, which a new view must not
            // equal; so at 5 items, 0 and 1 must be kept views and 2 to 4 just have to exist.
            EXPECT_EQ(items[i] == (i < before.size() ? before[i] : nullptr), i < step.keptFromBefore) << "item " << i;
            EXPECT_EQ(items[i]->tag(), JVHomeDeviceQuickControlView::kItemTagBase + int(i));
            // Item 1 is the disabled one in each data set, so a kept view must show its new item's
            // state.
            EXPECT_NEAR(items[i]->alpha(), i == 1 ? 0.3 : 1, 1e-6) << "item " << i;
        }
        // The last item lies in the second row once there are five.
        EXPECT_DOUBLE_EQ(items.back()->frame().origin.y, step.items > 4 ? 80 : 0);
        events->seen.clear();
        // In the step with two items the last one is the disabled item 1, which reports its tap
        // like the others.
        ASSERT_TRUE(UITestDriver::tapView(*items.back()));
        EXPECT_EQ(events->seen,
            (std::vector<std::string> { "item Lamp " + std::string(step.what) + " Item " + std::to_string(step.items - 1) }));
        before = items;
    }
}
