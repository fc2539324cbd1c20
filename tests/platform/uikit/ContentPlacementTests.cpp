// Views placed by an ancestor's layoutSubviews that is not their superview
// (a cell places its content view's picture and labels): a change to their
// content after a pass brings that ancestor's layout back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// Lines a wrapper's children up from the left by their intrinsic widths,
// skipping hidden ones, as custom rows do with their content view.
class RowOfContent : public UIView {
public:
    // The labels go into the content view, not into the row, so the row sets the frames of its
    // grandchildren. They start without text; each test fills in what it needs before the first
    // pass.
    RowOfContent() : UIView(CGRectMake(0, 0, 300, 40))
    {
        content = std::make_shared<UIView>(bounds());
        addSubview(content);
        for (auto& label : labels) {
            label = std::make_shared<UILabel>();
            content->addSubview(label);
        }
    }
    // Works from left to right with a running x: with widths of 30 and 20 the first label lands at
    // 10 and the second at 10 + 30 + 8 = 48. The second position therefore depends on the first
    // label's text, which is what the tests change.
    void layoutSubviews() override
    {
        // Tests compare this count before and after a change, so it has to go up once per pass,
        // whatever the labels hold.
        ++layouts;
        content->setFrame(bounds());
        double x = 10;
        for (auto& label : labels) {
            // A hidden label keeps its old frame and adds nothing to x, so the next visible one
            // takes its place.
            if (label->isHidden())
                continue;
            CGSize s = label->intrinsicContentSize();
            label->setFrame(CGRectMake(x, 0, s.width, 40));
            x += s.width + 8;
        }
    }
    std::shared_ptr<UIView> content;
    std::shared_ptr<UILabel> labels[2];
    int layouts { 0 };
};

UIImagePtr picture(double w, double h) { return UIImage::imageWithColor(UIColor::redColor(), { w, h }); }

struct ContentPlacementTest : ::testing::Test {
    // Declared before the window, so the manual clock is installed by the time the window is built
    // and is released after it.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = uikit_test::makeKeyWindow();

    // Lays the window out twice, so the change below comes after a pass
    // that has nothing left to do.
    void settle()
    {
        // Without this, layout still pending from building the views could place the new content,
        // and a test would pass although the change itself had asked for nothing.
        window->layoutIfNeeded();
        window->layoutIfNeeded();
    }
};

} // namespace

TEST_F(ContentPlacementTest, AStandardCellPlacesContentThatArrivesAfterAPass)
{
    struct Case {
        const char* name;
        UITableViewCellStyle style;
        // Run in this order on a fresh cell: before sets the starting content, change makes the
        // one edit under test, and check reads the frames after a single pass.
        std::function<void(UITableViewCell&)> before, change, check;
    };
    const Case cases[] = {
        { "a picture arrives", UITableViewCellStyle::Default,
            [](UITableViewCell& c) { c.textLabel()->setText("Desk lamp"), c.imageView(); },
            [](UITableViewCell& c) { c.imageView()->setImage(picture(30, 30)); },
            [](UITableViewCell& c) {
                // The picture is centred in the 44 point height, (44 - 30) / 2 = 7, behind a left
                // margin of 15. The title then starts at 15 + 30 + 15 = 60.
                EXPECT_EQ(c.imageView()->frame(), CGRectMake(15, 7, 30, 30));
                EXPECT_NEAR(c.textLabel()->frame().minX(), 60, 1e-9) << "the title moves past the picture";
            } },
        { "a picture changes size", UITableViewCellStyle::Default,
            [](UITableViewCell& c) { c.textLabel()->setText("Desk lamp"), c.imageView()->setImage(picture(20, 20)); },
            [](UITableViewCell& c) { c.imageView()->setImage(picture(40, 20)); },
            [](UITableViewCell& c) {
                // Here y is (44 - 20) / 2 = 12 and the title starts at 15 + 40 + 15 = 70. The old
                // 20 point picture would have left it at 50, so a stale layout fails.
                EXPECT_EQ(c.imageView()->frame(), CGRectMake(15, 12, 40, 20));
                EXPECT_NEAR(c.textLabel()->frame().minX(), 70, 1e-9);
            } },
        { "a detail text arrives", UITableViewCellStyle::Subtitle,
            [](UITableViewCell& c) { c.textLabel()->setText("Desk lamp"), c.detailTextLabel(); },
            [](UITableViewCell& c) { c.detailTextLabel()->setText("Kitchen"); },
            [](UITableViewCell& c) {
                CGRect title = c.textLabel()->frame(), detail = c.detailTextLabel()->frame();
                EXPECT_GT(detail.height(), 0) << "the detail gets its line";
                EXPECT_NEAR(detail.minY(), title.maxY(), 1e-9);
                // 22 is the middle of the 44 point cell, so a title above it has given up being
                // centred alone.
                EXPECT_LT(title.midY(), 22) << "the title moves up to make room";
            } },
        { "a value text grows", UITableViewCellStyle::Value1,
            [](UITableViewCell& c) { c.textLabel()->setText("Brightness"), c.detailTextLabel()->setText("5"); },
            [](UITableViewCell& c) { c.detailTextLabel()->setText("100 percent"); },
            [](UITableViewCell& c) {
                CGRect detail = c.detailTextLabel()->frame();
                // Measured with a width of 1000, far more than the text needs, so a label still at
                // the width of "5" would be too narrow.
                EXPECT_NEAR(detail.width(), c.detailTextLabel()->sizeThatFits({ 1000, 0 }).width, 0.5);
                EXPECT_NEAR(detail.maxX(), c.contentView()->bounds().width() - 15, 0.5);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell goes straight into the window without a table, so no list code can trigger the
        // layout in its place.
        auto cell = std::make_shared<UITableViewCell>(c.style, "row");
        cell->setFrame(CGRectMake(0, 0, 320, 44));
        window->addSubview(cell);
        c.before(*cell);
        settle();
        c.change(*cell);
        // One pass only: it reaches the cell's placement code only if the change marked the cell
        // as needing layout.
        window->layoutIfNeeded();
        c.check(*cell);
        cell->removeFromSuperview();
    }
}

TEST_F(ContentPlacementTest, ACellInATableTakesItsPictureAtItsNewSizeAtTheNextPass)
{
    // The way a row's picture comes: the cell is shown, the download ends.
    struct Source : UITableViewDataSource {
        long tableView_numberOfRowsInSection(UITableView&, long) override { return 3; }
        std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override
        {
            // Relies on the class having been registered under "row" before the table's first
            // layout asks for cells.
            auto cell = t.dequeueReusableCellWithIdentifier_forIndexPath("row", ip);
            cell->textLabel()->setText("Device " + std::to_string(ip.row()));
            cell->imageView()->setImage(picture(10, 10));
            return cell;
        }
    };
    auto source = std::make_shared<Source>();
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 400));
    table->registerClass<UITableViewCell>("row");
    table->setDataSource(source);
    window->addSubview(table);
    settle();
    // Row 1 of section 0 lies within the 400 point table, so its cell exists after the passes
    // above.
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->imageView()->frame().size, (CGSize { 10, 10 }));

    cell->imageView()->setImage(picture(32, 32));
    // No layout is asked for by hand here; the picture has to schedule the pass by itself, and
    // this runs the main queue until that is done.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cell->imageView()->frame().size, (CGSize { 32, 32 })) << "the pass on the main queue places it";
    EXPECT_NEAR(cell->textLabel()->frame().minX(), 15 + 32 + 15, 1e-9);
}

TEST_F(ContentPlacementTest, AHeaderPlacesItsTitleWhenItsTextArrives)
{
    auto header = std::make_shared<UITableViewHeaderFooterView>("section");
    header->setFrame(CGRectMake(0, 0, 320, 40));
    window->addSubview(header);
    // Asked for before settling, so the label takes part in a pass while it has no text. The zero
    // height asserted below shows that it starts out collapsed.
    header->textLabel();
    settle();
    ASSERT_EQ(header->textLabel()->frame().height(), 0);

    header->textLabel()->setText("Living room");
    window->layoutIfNeeded();
    CGRect title = header->textLabel()->frame();
    EXPECT_GT(title.height(), 0);
    EXPECT_NEAR(title.midY(), 20, 0.5) << "centred in a plain table's header";
}

TEST_F(ContentPlacementTest, AnAncestorThatPlacesChildrenOfItsChildHearsOfTheirTextAndHiddenState)
{
    struct Case {
        const char* name;
        std::function<void(RowOfContent&)> change;
        // The expected left edge of the second label, or -1 to work it out after the change,
        // because the width of the new text depends on the font.
        double secondX;
    };
    const Case cases[] = {
        { "the first text grows", [](RowOfContent& r) { r.labels[0]->setText("Living room lamp"); }, -1 },
        { "the first label hides", [](RowOfContent& r) { r.labels[0]->setHidden(true); }, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<RowOfContent>();
        row->labels[0]->setText("Lamp");
        row->labels[1]->setText("On");
        window->addSubview(row);
        settle();
        // Taken after settling, so the check for exactly one more pass counts the change alone.
        int layouts = row->layouts;

        c.change(*row);
        window->layoutIfNeeded();
        EXPECT_EQ(row->layouts, layouts + 1);
        double expected = c.secondX >= 0 ? c.secondX : 10 + row->labels[0]->intrinsicContentSize().width + 8;
        EXPECT_NEAR(row->labels[1]->frame().minX(), expected, 1e-9);
        row->removeFromSuperview();
    }
}

TEST_F(ContentPlacementTest, AViewTakenFromItsPlacerNoLongerBringsItsLayoutBack)
{
    auto row = std::make_shared<RowOfContent>();
    row->labels[0]->setText("Lamp");
    window->addSubview(row);
    settle();
    auto elsewhere = std::make_shared<UIView>(CGRectMake(0, 100, 300, 40));
    window->addSubview(elsewhere);
    // This moves the label out of the row's content view, yet row->labels[0] still points to it.
    // Only the view tree has changed, and that is what must end the tie to the row.
    elsewhere->addSubview(row->labels[0]);
    settle();
    // Read after a second settle, so passes caused by the move itself are already counted.
    int layouts = row->layouts;

    row->labels[0]->setText("Living room lamp");
    window->layoutIfNeeded();
    EXPECT_EQ(row->layouts, layouts) << "the row no longer places the label";
}
