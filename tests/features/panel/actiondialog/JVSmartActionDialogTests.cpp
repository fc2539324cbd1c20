// The single-page value dialogs driven by touches on a 375 × 667 screen:
// each pick reports once and leaves the sheet up, each way out closes it
// once, and a number page reports the snapped value it shows.

#include <gtest/gtest.h>

#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSelectorTableView.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "features/panel/actiondialog/JVSmartActionDialogSwitchView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// Opens dialogs with a single value page, taps and drags on them, and checks what was reported,
// what the page shows and how often the sheet closed. Most tests open a dialog with the recorder
// as delegate and pass it to watch(), which installs the dismissal counter, lets the opening
// finish and lays out the window before the first touch. Others use an event block in place of the
// delegate, or drive the switch page without a dialog. The helpers turn a row's title or a slider
// value into the place to touch.
struct Recorder : JVSmartActionDialogSwitchDelegate, JVSmartActionDialogSelectorDelegate, JVDFNumberSliderEventDelegate {
    // One list for each kind of page, so a report sent through the wrong interface shows up as a
    // wrong count.
    std::vector<bool> switches;
    std::vector<std::int64_t> indexes;
    std::vector<double> values;
    void dialogSwitchIsOn(bool on) override { switches.push_back(on); }
    void dialogSelectIndex(std::int64_t i) override { indexes.push_back(i); }
    void dialogSliderWithValue(double v) override { values.push_back(v); }
};

// Implements just the common base, with none of the methods for a value. An options dialog still
// opens with it, while a number dialog is refused.
struct BareDelegate : JVSmartActionDialogEventDelegate {};

struct ValueDialogTest : alert_test::AlertTest {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Adds up over all dialogs of one test and is not reset between them, so a test with several
    // dialogs compares it with an earlier count.
    int dismissals = 0;

    // Call it right after opening, before any touch, or a close would go uncounted. If the dialog
    // is null, the assertion leaves this helper but not the test.
    void watch(const JVSmartActionDialogManager& m)
    {
        ASSERT_NE(m, nullptr);
        m->setDismissCallback([this] { ++dismissals; });
        settle();
        window->layoutIfNeeded();
    }
    // With a scale of 1 the whole numbers are tenths: 160 to 300 is shown as 16.0 to 30.0, the
    // step 5 as 0.5 and the start 225 as 22.5. Reports carry the shown value, 27.0 and not 270.
    // sure replaces the arrow with the Cancel and Save row.
    static std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> temperature(bool sure = false)
    {
        auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
        m->setDialogTitle("Temperature");
        m->setDialogMin(160);
        m->setDialogMax(300);
        m->setDialogStep(5);
        m->setDialogStartValue(225);
        m->setScale(1);
        m->setUnit("°C");
        m->setNeedSureButton(sure);
        return m;
    }
    static std::shared_ptr<JVSmartActionDialogNumericSliderView> numberPage(const JVSmartActionDialogManager& m)
    {
        return std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(m->centerView());
    }
    // A tap on the row whose title is text.
    static Status tapRow(std::string_view text)
    {
        auto label = UITestDriver::findViewWithText(text);
        auto row = label ? label->superview() : nullptr;
        // A title that is not on screen becomes an error status, so the caller's ASSERT_TRUE fails
        // instead of a null view being used.
        if (!row)
            return std::unexpected(NSError("test", 1, "no row"));
        return UITestDriver::tapView(*row);
    }
    // The slider's point for a shown value.
    static CGPoint pointOf(const JVSmartActionDialogNumericSliderView& page, float value)
    {
        auto s = page.slider();
        const CGRect track = s->trackRectForBounds(s->bounds());
        // The value's share of the range: 27.1 gives (27.1 − 16) / 14, about 0.79 of the track.
        // The thumb's width is not taken into account, so a drag may end slightly beside the value
        // asked for; the drag tests allow 0.6.
        const double f = (value - s->minimumValue()) / (s->maximumValue() - s->minimumValue());
        const CGPoint local { track.minX() + track.size.width * f, s->bounds().size.height / 2 };
        // A null target view means window coordinates, which the touch driver works in.
        return s->convertPoint_toView(local, nullptr);
    }
};

} // namespace

TEST_F(ValueDialogTest, ASwitchTapReportsOnceFlipsAndLeavesTheSheetUpAndTheArrowClosesIt)
{
    auto model = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
    model->setDialogTitle("Power");
    // Starting on makes the first tap report false and the second true.
    model->setDefaultOn(true);
    model->setSelectTitle("On");
    model->setNormalTitle("Off");
    auto m = JVSmartActionDialog::showDialogWithModel(model, recorder);
    watch(m);
    auto page = std::dynamic_pointer_cast<JVSmartActionDialogSwitchView>(m->centerView());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(UITestDriver::tapView(*page->imageBtn()));
    settle();
    ASSERT_TRUE(UITestDriver::tapView(*page->imageBtn()));
    settle();
    EXPECT_EQ(recorder->switches, (std::vector<bool> { false, true }));
    EXPECT_EQ(dismissals, 0) << "a pick never closes the sheet";

    auto arrow = std::dynamic_pointer_cast<JVSmartActionDialogArrowBottomView>(m->bottomView());
    ASSERT_NE(arrow, nullptr);
    EXPECT_DOUBLE_EQ(arrow->bottomViewHeight(), 40);
    // The second way to touch this sheet: the arrow closes it and leaves the list of reports as it
    // was.
    ASSERT_TRUE(UITestDriver::tapView(*arrow));
    settle(1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(recorder->switches.size(), 2u) << "closing reports nothing";
}

TEST_F(ValueDialogTest, AnOptionTapReportsItsIndexAndABareDelegateHearsNothing)
{
    auto model = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
    model->setDialogTitle("Mode");
    model->setDialogOptions({ "Low", "Medium", "High" });
    model->setOriginalSelectIndex(2);
    auto m = JVSmartActionDialog::showDialogWithModel(model, recorder);
    watch(m);
    auto table = std::dynamic_pointer_cast<JVSmartActionDialogSelectorTableView>(m->centerView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->selectIndex(), 2);
    // A reader takes each row as one item named by its title.
    auto read = UITestDriver::findViewWithAccessibilityLabel("Medium");
    ASSERT_TRUE(read);
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSmartActionDialogSingleTableViewCell>(read)) << "the row, not its label";
    EXPECT_TRUE(jv_isAccessibilityElement(*read));
    EXPECT_EQ(read->accessibilityIdentifier(), "choose_devicedp");
    // The mark starts on row 2. The first tap moves it to row 1, and the second hits the row that
    // is now marked.
    ASSERT_TRUE(tapRow("Medium"));
    settle();
    ASSERT_TRUE(tapRow("Medium"));
    settle();
    EXPECT_EQ(recorder->indexes, (std::vector<std::int64_t> { 1, 1 })) << "the marked row reports again";
    EXPECT_EQ(table->selectIndex(), 1);
    EXPECT_EQ(dismissals, 0);
    m->dismiss();
    settle(1);
    EXPECT_EQ(dismissals, 1);

    auto bare = std::make_shared<BareDelegate>();
    // Uses the same model again with a delegate that cannot take an index. The mark must still
    // move to row 0, and the recorder must stay at two entries.
    auto m2 = JVSmartActionDialog::showDialogWithModel(model, bare);
    watch(m2);
    ASSERT_TRUE(tapRow("Low"));
    settle();
    EXPECT_EQ(std::dynamic_pointer_cast<JVSmartActionDialogSelectorTableView>(m2->centerView())->selectIndex(), 0)
        << "the sheet still works";
    EXPECT_EQ(recorder->indexes.size(), 2u);
}

TEST_F(ValueDialogTest, AnOptionListScrollsItsMarkToTheMiddleAndMarksNothingOutOfRange)
{
    std::vector<std::string> options;
    for (int i = 0; i < 12; ++i)
        options.push_back("Mode " + std::to_string(i));
    struct Case {
        std::int64_t start;
        long marked; // -1: none
    };
    // Twelve options make 0 to 11 valid, so −1 and 12 are the nearest values outside on either
    // side. Row 6 has enough rows above and below to reach the middle; a row at either end would
    // be stopped by the scroll limit.
    for (const auto& c : { Case { 6, 6 }, Case { -1, -1 }, Case { 12, -1 } }) {
        auto model = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
        model->setDialogTitle("Mode");
        model->setDialogOptions(options);
        model->setOriginalSelectIndex(c.start);
        auto m = JVSmartActionDialog::showDialogWithModel(model, recorder);
        watch(m);
        auto table = std::dynamic_pointer_cast<JVSmartActionDialogSelectorTableView>(m->centerView());
        ASSERT_NE(table, nullptr);
        const double visibleMiddle = table->bounds().size.height / 2;
        // rectForRowAtIndexPath answers in content coordinates. Taking off the scroll offset gives
        // the row's place in the visible part, which can be compared with visibleMiddle.
        auto middleOf = [&](long row) {
            return table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)).midY() - table->contentOffset().y;
        };
        if (c.marked >= 0) {
            EXPECT_NEAR(middleOf(c.marked), visibleMiddle, 1) << "a quarter second after opening";
        } else {
            EXPECT_DOUBLE_EQ(table->contentOffset().y, 0) << c.start << ": no scroll";
            for (auto& cell : table->visibleCells()) {
                auto row = std::dynamic_pointer_cast<JVSmartActionDialogSingleTableViewCell>(cell);
                ASSERT_TRUE(row);
                EXPECT_FALSE(row->selectCell()) << c.start;
                // An unmarked row has no picture in its ring, only the ring's border.
                EXPECT_FALSE(row->selectImageView()->image()) << "an empty ring";
                EXPECT_GT(row->selectImageView()->layer()->borderWidth(), 0);
            }
            ASSERT_TRUE(tapRow("Mode 2"));
            settle();
            // The recorder is shared by all three cases and keeps their entries, so only the
            // newest one is checked.
            EXPECT_EQ(recorder->indexes.back(), 2) << "the first tap marks and reports";
            EXPECT_NEAR(middleOf(2), visibleMiddle, 1) << "and brings the row to the middle";
        }
        // Each case builds rows with the same titles, so the old sheet must be gone before
        // tapRow() searches the next one.
        m->dismiss();
        settle(1);
    }
}

TEST_F(ValueDialogTest, ASwitchPageKeepsEarlierPicturesAndFlipsWithoutABlock)
{
    auto first = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
    auto on = UIImage::imageWithColor(UIColor::redColor(), { 40, 40 });
    auto off = UIImage::imageWithColor(UIColor::grayColor(), { 40, 40 });
    first->setSelectImage(on);
    first->setNormalImage(off);
    first->setSelectTitle("On");
    first->setNormalTitle("Off");
    // The page is used on its own, without a dialog or a window, and its tap handler is called
    // directly.
    auto page = JVSmartActionDialogSwitchView::make();
    page->setModel(first);
    auto second = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
    second->setSelectTitle("Open");
    second->setNormalTitle("Closed");
    second->setDefaultOn(true);
    // The second model has titles and a start state but no pictures. Pictures of the first model
    // stay, while its titles and state are replaced.
    page->setModel(second);
    auto button = page->imageBtn();
    EXPECT_EQ(button->imageForState(UIControlStateSelected), on) << "a nil picture keeps the earlier one";
    EXPECT_EQ(button->imageForState(UIControlStateNormal), off);
    EXPECT_EQ(button->titleForState(UIControlStateSelected), std::optional<std::string>("Open")) << "titles replace";
    EXPECT_EQ(button->titleForState(UIControlStateNormal), std::optional<std::string>("Closed"));
    EXPECT_TRUE(button->isSelected());

    page->onClickTap();
    EXPECT_FALSE(button->isSelected()) << "a tap flips the look without a block";
    std::vector<bool> seen;
    // Set after the first flip to off. The next tap turns the button on and reports true, so the
    // block gets the state after the flip.
    page->setCenterEventBlock([&](const Value& e) { seen.push_back(e["isOn"].boolValue()); });
    page->onClickTap();
    EXPECT_EQ(seen, std::vector<bool> { true }) << "a block set later reports from the current state";
}

TEST_F(ValueDialogTest, ANumberDragReportsTheSnappedValueOnceOnRelease)
{
    auto m = JVSmartActionDialog::showDialogWithModel(temperature(), recorder);
    watch(m);
    auto page = numberPage(m);
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->slider()->minimumValue(), 16);
    EXPECT_FLOAT_EQ(page->slider()->maximumValue(), 30);
    EXPECT_FLOAT_EQ(page->slider()->value(), 22.5f);
    // 27.1 is off the 0.5 grid on purpose: a raw slider value would fail the checks below, a
    // snapped one such as 27.0 passes.
    ASSERT_TRUE(UITestDriver::drag(pointOf(*page, 22.5f), pointOf(*page, 27.1f)));
    settle();
    ASSERT_EQ(recorder->values.size(), 1u) << "nothing while the thumb moves, once on release";
    // Worked out from where the thumb really ended, so the check is exact however precisely the
    // drag landed.
    const float shown = page->numberValue().snapped(page->slider()->value());
    EXPECT_DOUBLE_EQ(recorder->values[0], shown) << "the value the page shows";
    EXPECT_NEAR(recorder->values[0], 27.0, 0.6);
    // Doubling a multiple of 0.5 gives a whole number: 27.0 becomes 54, while 27.1 would become
    // 54.2.
    EXPECT_DOUBLE_EQ(recorder->values[0] * 2, std::round(recorder->values[0] * 2)) << "on the 0.5 grid";

    // Plus at the top holds at the top and still reports.
    page->slider()->setValue(30);
    ASSERT_TRUE(UITestDriver::tapView(*page->addButton()));
    ASSERT_TRUE(UITestDriver::tapView(*page->subButton()));
    settle();
    EXPECT_EQ(recorder->values, (std::vector<double> { recorder->values[0], 30.0, 29.5 }));
    EXPECT_EQ(dismissals, 0);
}

TEST_F(ValueDialogTest, ANumberBlockSeesEveryMoveThenTheFinalText)
{
    std::vector<Value> events;
    // The block form sends more than the delegate form: one event per move while the thumb is
    // held, then one for the release.
    auto m = JVSmartActionDialog::showSliderNumberDialogWithModel(temperature(), [&](const Value& e) { events.push_back(e); });
    watch(m);
    auto page = numberPage(m);
    ASSERT_TRUE(UITestDriver::drag(pointOf(*page, 22.5f), pointOf(*page, 25.2f), 5));
    settle();
    ASSERT_GE(events.size(), 2u);
    // Leaves out the last event, which has another shape: it lacks isChanging, and its value is
    // the formatted text.
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_TRUE(events[i]["isChanging"].boolValue());
        const double v = events[i]["value"].doubleValue();
        EXPECT_DOUBLE_EQ(v * 2, std::round(v * 2)) << "every move is on the 0.5 grid";
    }
    EXPECT_TRUE(events.back()["isChanging"].isNil());
    // Snapped and formatted by the page's own rules, one decimal without the unit, for example
    // "25.0". The label adds "°C", the event does not.
    const std::string text = page->numberValue().text(page->numberValue().snapped(page->slider()->value()));
    EXPECT_EQ(events.back()["value"].stringValue(), text);
    EXPECT_NEAR(std::stod(text), 25.2, 0.6);
    EXPECT_EQ(text.size(), 4u) << "one decimal: " << text;
    EXPECT_EQ(page->valueLabel()->text(), text + "°C");
}

TEST_F(ValueDialogTest, TheButtonRowReportsItsButtonOnceAndCloses)
{
    for (const char* which : { "Cancel", "Save" }) {
        auto m = JVSmartActionDialog::showDialogWithModel(temperature(true), recorder);
        watch(m);
        auto row = std::dynamic_pointer_cast<JVSmartActionDialogButtonsButtonView>(m->bottomView());
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(row->bottomViewHeight(), 56);
        std::vector<Value> clicks;
        // Set after opening, and the button must still close the sheet: the block listens in and
        // does not replace the closing.
        row->setBottomEventBlock([&](const Value& e) { clicks.push_back(e); });
        const int before = dismissals;
        // Wrapped in std::string so that the characters are compared; two const char pointers
        // would compare addresses.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(std::string(which) == "Save" ? "choose_devicedp_confirm"
                                                                                                 : "choose_devicedp_cancel"));
        settle(1);
        ASSERT_EQ(clicks.size(), 1u) << which;
        EXPECT_EQ(clicks[0]["ClickButton"].stringValue(), which);
        EXPECT_EQ(dismissals, before + 1) << which;
        EXPECT_TRUE(recorder->values.empty()) << "the buttons carry no value";
    }
}

TEST_F(ValueDialogTest, NothingShowsWithoutAKeyWindowOrAMatchingPair)
{
    auto model = temperature();
    auto bare = std::make_shared<BareDelegate>();
    // A number page has to have a delegate that takes numbers, unlike the options page, which
    // opens without a matching one.
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModel(model, bare), nullptr) << "a number model needs a number delegate";
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModel(nullptr, recorder), nullptr);
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModel(model, nullptr), nullptr);
    // Has to come last, since the fixture's window is gone afterwards. The model and recorder are
    // a pair that opens in other tests, so a null result here comes from the missing window.
    window->setHidden(true);
    window.reset();
    EXPECT_EQ(JVSmartActionDialog::showDialogWithModel(model, recorder), nullptr);
}

TEST_F(ValueDialogTest, ReferenceScreenshotOfTheNumberPage)
{
    auto m = JVSmartActionDialog::showDialogWithModel(temperature(), recorder);
    watch(m);
    // Moves the fixture's clock on rather than waiting, so the bubble is at the same stage in
    // every run.
    clock->advance(1);
    EXPECT_TRUE(numberPage(m)->contentView()->isHidden()) << "the opening bubble fades 0.5 s after it showed";
    // Shows the bubble again, because the picture is meant to include it. The 0.45 s that follow
    // stay just short of the 0.5 s after which it fades.
    numberPage(m)->showTips();
    clock->advance(0.45); // the bubble has faded in with the start value
    // Lets queued work finish before the screen is captured.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/actiondialog/reference",
        "number_page"));
}
