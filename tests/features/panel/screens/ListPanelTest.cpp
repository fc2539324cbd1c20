// The data-point list panel: one row per schema entry, each control
// publishing its data point, reloads on reports, and its picture.
#include <gtest/gtest.h>

#include <map>

#include <functional>
#include <vector>

#include "features/panel/screens/JVCommonPanelViewController.h"
#include "features/panel/screens/JVPanelDpCells.h"
#include "features/panel/screens/JVPanelDpRow.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

JarvoSmartSchemaModel schemaOf(Value json)
{
    return JarvoSmartSchemaModel::fromValue(json);
}

// These rules are static functions of schema and value, so they are checked without a window. The
// first table covers what a row shows, the second what a stepper would send.
TEST(PanelDpRowTest, RowsShowAndStepValuesByTheirSchema)
{
    // `reuse` is the cell identifier for the schema's kind, `shown` the text for `value`, and
    // `subTitle` the type and mode line under the name.
    struct Case {
        const char* what;
        Value schema;
        Value value;
        std::string reuse;
        std::string shown;
        std::string subTitle;
    };
    // Builds an entry of type "obj", whose real type sits inside `property`. The raw case is
    // written out by hand because its type stands at the top level and it has no `property`.
    auto obj = [](const char* mode, Value property) {
        return Value::dict({ { "id", "1" }, { "name", "N" }, { "mode", mode }, { "type", "obj" }, { "property", property } });
    };
    // A bitmap's value serves as an index into `label`: with two labels, 1 shows "hot", while 2
    // equals the count and gives an empty text instead of reading past the end. A bool with no
    // value reads "off", and a type without a row of its own, such as "float", falls to
    // "CellOther" with its value shown as it came.
    const std::vector<Case> cases {
        { "bool on", obj("rw", Value::dict({ { "type", "bool" } })), Value(true), "CellBool", "on", "bool | rw" },
        { "bool missing", obj("ro", Value::dict({ { "type", "bool" } })), Value(), "CellBool", "off", "bool | ro" },
        { "negative value", obj("rw", Value::dict({ { "type", "value" }, { "step", 5 } })), Value(-20), "CellValue", "-20", "value | rw" },
        { "enum", obj("wr", Value::dict({ { "type", "enum" }, { "range", Value::array({ "a", "b" }) } })), Value("b"), "CellEnum", "b", "enum | wo" },
        { "bitmap in range", obj("ro", Value::dict({ { "type", "bitmap" }, { "label", Value::array({ "ok", "hot" }) } })), Value(1), "cellBitmap", "hot", "bitmap | ro" },
        { "bitmap at the count", obj("ro", Value::dict({ { "type", "bitmap" }, { "label", Value::array({ "ok", "hot" }) } })), Value(2), "cellBitmap", "", "bitmap | ro" },
        { "string", obj("rw", Value::dict({ { "type", "string" } })), Value("hi"), "CellString", "hi", "string | rw" },
        { "raw", Value::dict({ { "id", "9" }, { "mode", "rw" }, { "type", "raw" } }), Value("0a0b"), "CellRaw", "0a0b", "raw | rw" },
        { "no design", obj("rw", Value::dict({ { "type", "float" } })), Value("1.5"), "CellOther", "1.5", "float | rw" },
    };
    for (const auto& c : cases) {
        auto schema = schemaOf(c.schema);
        EXPECT_EQ(JVPanelDpRow::reuseIdentifier(JVPanelDpRow::kindOf(schema)), c.reuse) << c.what;
        EXPECT_EQ(JVPanelDpRow::shownText(schema, c.value), c.shown) << c.what;
        EXPECT_EQ(JVPanelDpRow::subTitle(schema), c.subTitle) << c.what;
    }

    // `direction` is +1 or -1 and multiplies the step; `sent` is the whole number that would be
    // published.
    struct Step {
        double step;
        std::int64_t value;
        int direction;
        std::int64_t sent;
    };
    // The result is cut to an integer: 3 + 0.5 = 3.5 sends 3, so that tap changes nothing, while 3
    // - 0.5 = 2.5 sends 2. The last case gives 95 + 10 = 105 although `max` is 100, so stepping
    // does not hold the value to the range.
    for (const Step s : { Step { 5, -20, +1, -15 }, Step { 0.5, 3, +1, 3 }, Step { 0.5, 3, -1, 2 }, Step { 10, 95, +1, 105 } }) {
        auto schema = schemaOf(obj("rw", Value::dict({ { "type", "value" }, { "step", s.step }, { "max", 100 } })));
        EXPECT_EQ(JVPanelDpRow::steppedValue(schema, Value(s.value), s.direction).intValue(), s.sent)
            << s.step << " " << s.value << " " << s.direction;
    }
}

// Puts a panel for a five-point lamp on screen inside a navigation controller, with a publisher
// that records instead of sending. The window and `settle()` come from the alert fixture, so its
// SetUp has to run first.
struct ListPanelTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        // The publisher belongs to the class, not to one panel, and this one captures `this`. It
        // must therefore be removed in TearDown, before the fixture it writes to is gone.
        JVCommonPanelViewController::setPublisher([this](const std::string& devId, const std::string& groupId,
                                                      const Value& dps, JVCommonPanelViewController::Success success,
                                                      JVCommonPanelViewController::Failure failure) {
            // Recorded before the answer is given, so a publish that fails is counted in `sent` as
            // well. The answer comes inside the call, with no wait in between.
            sent.push_back(Value::dict({ { "devId", devId }, { "groupId", groupId }, { "dps", dps } }));
            if (failWith)
                failure(*failWith);
            else
                success();
        });
        // One entry for each kind of row the list has a design for. The ids are the keys the
        // values are stored and published under; the brightness step of 5 is what turns 500 into
        // 505 or 495 in the tests below.
        Value schema = Value::array({
            Value::dict({ { "id", "1" }, { "name", "Power" }, { "mode", "rw" }, { "type", "obj" }, { "property", Value::dict({ { "type", "bool" } }) } }),
            Value::dict({ { "id", "2" }, { "name", "Brightness" }, { "mode", "rw" }, { "type", "obj" }, { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "step", 5 } }) } }),
            Value::dict({ { "id", "3" }, { "name", "Mode" }, { "mode", "rw" }, { "type", "obj" }, { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "colour" }) } }) } }),
            Value::dict({ { "id", "4" }, { "name", "Fault" }, { "mode", "ro" }, { "type", "obj" }, { "property", Value::dict({ { "type", "bitmap" }, { "label", Value::array({ "ok", "hot" }) } }) } }),
            Value::dict({ { "id", "5" }, { "name", "Scene" }, { "mode", "wo" }, { "type", "raw" } }),
        });
        // The schema is handed over as JSON text, while the data points stay a dictionary. Point 5
        // has no value at all, so the list also has to cope with a row that has nothing to show.
        device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "demo-lamp-0001" }, { "name", "Living room lamp" },
            { "schema", schema.toJSON() }, { "dps", Value::dict({ { "1", false }, { "2", 500 }, { "3", "white" }, { "4", 1 } }) } }));
        // The cover for offline devices must stay hidden here; the offline test turns this flag
        // off itself.
        device->setIsOnline(true);
        // As the cache holds them after reports.
        device->setDps(Value::dict({ { "1", false }, { "2", 500 }, { "3", "white" }, { "4", 1 } }));
        // The device is set before the panel goes into the window, so that the view loads with its
        // schema and values in place. The last `settle()` lets layout finish before a test looks
        // for texts or taps.
        panel = std::make_shared<JVCommonPanelViewController>();
        panel->setDevice(device);
        auto nav = std::make_shared<UINavigationController>();
        nav->pushViewController(panel, false);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        JVCommonPanelViewController::setPublisher(nullptr);
        AlertTest::TearDown();
    }

    // The steppers are icons: tapped by what a screen reader names them.
    static bool tapStepper(const char* key)
    {
        // False means either that no view carries the label or that the tap did not land, so
        // callers can assert on the one result. The label goes through the localization, so the
        // test does not depend on the wording.
        auto button = UITestDriver::findViewWithAccessibilityLabel(jv_localized(key));
        return button && UITestDriver::tapView(*button);
    }

    // The same object the panel holds: a test changes it here and then posts the report
    // notification.
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::shared_ptr<JVCommonPanelViewController> panel;
    // One dictionary per publish, in the order of the taps, with `devId`, `groupId` and `dps`.
    std::vector<Value> sent;
    // Empty lets each publish succeed; when set, the publisher answers with this error instead.
    std::optional<NSError> failWith;
};

TEST_F(ListPanelTest, OneRowPerDataPointWithItsValue)
{
    // The write-only raw point counts too, although it has no value: a row comes from the schema
    // entry, not from a stored data point.
    EXPECT_EQ(panel->tableView()->numberOfRowsInSection(0), 5);
    for (const char* text : { "Power", "Brightness", "500", "white", "hot", "bool | rw", "raw | wo", "5" })
        EXPECT_TRUE(UITestDriver::findViewWithText(text)) << text;
    EXPECT_TRUE(panel->offlineLabel()->isHidden());
    // Each kind of row is its own class; the raw point shares the text row.
    const std::map<std::string, std::string> classes { { "CellBool", "JVPanelBoolViewCell" }, { "CellValue", "JVPanelValueViewCell" },
        { "CellEnum", "JVPanelEnumViewCell" }, { "cellBitmap", "JVPanelBitmapViewCell" }, { "CellRaw", "JVPanelStringViewCell" } };
    // Needs all five rows on screen at once, since only visible cells are looked at. In the loop
    // below, `at()` throws for an identifier outside the map, so an unexpected kind of cell fails
    // the test.
    ASSERT_EQ(panel->tableView()->visibleCells().size(), classes.size());
    for (const auto& cell : panel->tableView()->visibleCells())
        EXPECT_EQ(cell->className(), classes.at(cell->reuseIdentifier()));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/screens/reference", "list_panel"));
    // An enum row reads "high-grade" until it is filled.
    auto fresh = JVPanelBaseViewCell::make(JVPanelDpRow::Kind::Enum, "CellEnum", 375);
    // Stops the test before the next line would dereference a missing label.
    ASSERT_TRUE(fresh->switchLabel);
    EXPECT_EQ(fresh->switchLabel->text(), "high-grade");
}

TEST_F(ListPanelTest, ItsBarTakesTheThemesStatusColourWithoutASeparatorAndOffersMore)
{
    // The bar's look is read back through the navigation functions, which take the controller
    // itself, so these checks need no bar view.
    auto colour = jv_topBarBackgroundColor(*panel);
    auto theme = JVTheme::theme();
    // Follows the same fallback the panel is held to: white when there is no theme or when the
    // theme has no status colour.
    auto expected = theme && theme->status_bg_color() ? theme->status_bg_color() : UIColor::whiteColor();
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->isEqual(*expected));
    EXPECT_EQ(jv_topBarSeparatorAlpha(*panel), 0);
    auto more = jv_topBarRightItem(*panel);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->accessibilityIdentifier(), "panel_more");
    EXPECT_FALSE(jv_topBarHidden(*panel)) << "its bar holds the way back and to the settings";
    EXPECT_TRUE(UITestDriver::findViewWithText("Living room lamp")) << UITestDriver::viewDump();
}

TEST_F(ListPanelTest, ControlsPublishTheirDataPointAndReportsReload)
{
    // Both taps start from 500. A successful publish does not write to the device record, so the
    // second tap sends 495 and not 500 again; the shown value moves only with a report.
    ASSERT_TRUE(tapStepper("jv_accessibility_increase"));
    settle();
    ASSERT_TRUE(tapStepper("jv_accessibility_decrease"));
    settle();
    // The switch is looked up by type in the bool row, inside the first subview of the cell's
    // content view. A change to that nesting breaks this search before it breaks the control.
    std::shared_ptr<UISwitch> power;
    for (const auto& cell : panel->tableView()->visibleCells())
        if (cell->reuseIdentifier() == "CellBool")
            for (const auto& v : cell->contentView()->subviews().front()->subviews())
                if (auto s = std::dynamic_pointer_cast<UISwitch>(v))
                    power = s;
    ASSERT_TRUE(power);
    ASSERT_TRUE(UITestDriver::tapView(*power));
    settle();
    ASSERT_EQ(sent.size(), 3u);
    // Each publish carries just the point that was touched, not the whole set of values.
    EXPECT_EQ(sent[0]["dps"].toJSON(), R"({"2":505})");
    EXPECT_EQ(sent[1]["dps"].toJSON(), R"({"2":495})");
    EXPECT_EQ(sent[2]["dps"].toJSON(), R"({"1":true})");
    EXPECT_EQ(sent[2]["devId"].stringValue(), "demo-lamp-0001");

    // The device reports; the list follows.
    device->setDps(Value::dict({ { "1", true }, { "2", 505 }, { "3", "colour" }, { "4", 0 } }));
    // The notification carries no values, so the record has to be updated before it is posted: a
    // reload then reads 505, "colour" and label 0, "ok".
    NSNotificationCenter::defaultCenter().post(kNotificationDeviceDpsUpdate);
    settle();
    for (const char* text : { "505", "colour", "ok" })
        EXPECT_TRUE(UITestDriver::findViewWithText(text)) << text;
}

// The steppers, the enum box's chevron and the raw field's send square show
// the bundle's pictures, not text marks.
TEST_F(ListPanelTest, EachControlShowsItsPicture)
{
    // Gives the first visible cell with this identifier, or null when none is on screen, which the
    // callers assert on.
    auto cellOf = [&](const char* id) -> std::shared_ptr<UITableViewCell> {
        for (const auto& cell : panel->tableView()->visibleCells())
            if (cell->reuseIdentifier() == id)
                return cell;
        return nullptr;
    };
    // Collects the image views below `root` at any depth. Those without a picture are left out, so
    // an empty image view cannot pass for an icon, and `root` itself is not counted.
    auto images = [](const UIView& root) {
        std::vector<std::shared_ptr<UIImageView>> out;
        // A `std::function` because the lambda has to call itself by name.
        std::function<void(const UIView&)> walk = [&](const UIView& v) {
            for (const auto& sub : v.subviews()) {
                if (auto image = std::dynamic_pointer_cast<UIImageView>(sub); image && image->image())
                    out.push_back(image);
                walk(*sub);
            }
        };
        walk(root);
        return out;
    };
    for (const char* key : { "jv_accessibility_increase", "jv_accessibility_decrease" }) {
        SCOPED_TRACE(key);
        auto button = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityLabel(jv_localized(key)));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->imageForState(UIControlStateNormal));
        EXPECT_EQ(button->imageForState(UIControlStateNormal)->size(), (CGSize { 15, 15 }));
        // Passes for no title as well as for an empty one; any text beside the picture would fail.
        EXPECT_FALSE(button->currentTitle().has_value() && !button->currentTitle()->empty());
    }
    auto enumCell = cellOf("CellEnum");
    ASSERT_TRUE(enumCell);
    auto chevrons = images(*enumCell);
    // Exactly one picture in the whole cell, so a second icon added to the enum row will fail here
    // as well as a lost chevron.
    ASSERT_EQ(chevrons.size(), 1u);
    EXPECT_EQ(chevrons[0]->frame().size, (CGSize { 6, 14 }));
    auto rawCell = cellOf("CellRaw");
    ASSERT_TRUE(rawCell);
    std::shared_ptr<UITextField> field;
    // Does not stop at a match, so the last text field found wins. That is enough while the raw
    // row has a single one.
    std::function<void(const UIView&)> find = [&](const UIView& v) {
        for (const auto& sub : v.subviews()) {
            if (auto f = std::dynamic_pointer_cast<UITextField>(sub))
                field = f;
            find(*sub);
        }
    };
    find(*rawCell);
    ASSERT_TRUE(field);
    // The size and picture checks dereference this view, so a field without its send square has to
    // end the test here.
    ASSERT_TRUE(field->rightView());
    EXPECT_EQ(field->rightView()->frame().size, (CGSize { 34, 34 }));
    EXPECT_EQ(images(*field->rightView()).size(), 1u) << "the arrows on the orange square";
}

TEST_F(ListPanelTest, AnOfflineDeviceIsCoveredAndAFailedPublishIsShown)
{
    // The flag is read by a second controller that loads its view afterwards. That controller
    // never enters the window, so the stepper tapped below still belongs to the fixture's panel.
    device->setIsOnline(false);
    auto offline = std::make_shared<JVCommonPanelViewController>();
    offline->setDevice(device);
    offline->loadViewIfNeeded();
    EXPECT_FALSE(offline->offlineLabel()->isHidden());

    // From here on the recording publisher calls `failure`, so the error's own text has to reach
    // the screen.
    failWith = NSError("JarvoSmartErrorDomain", 1501, "device offline");
    ASSERT_TRUE(tapStepper("jv_accessibility_increase"));
    settle();
    // One entry means the failed publish was not tried again.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(UITestDriver::findViewWithText("device offline"));
    // Nothing reloaded: the row still shows the old value.
    EXPECT_TRUE(UITestDriver::findViewWithText("500"));
}

TEST_F(ListPanelTest, AnEnumRowOffersItsRangeInASheet)
{
    // The row is found by the value it shows, "white", the lamp's present mode.
    ASSERT_TRUE(UITestDriver::tapViewWithText("white"));
    settle();
    // The cast gives null both when nothing was presented and when it was some other controller.
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(panel->presentedViewController());
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (const auto& action : sheet->actions())
        titles.push_back(action->title().value_or(""));
    // Two range values in schema order and one more action, whose title is left unchecked.
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "white");
    EXPECT_EQ(titles[1], "colour");
    // The row still shows "white", so this text can only be the action in the sheet.
    ASSERT_TRUE(UITestDriver::tapViewWithText("colour"));
    settle();
    ASSERT_EQ(sent.size(), 1u);
    // The enum is published as its range string, not as its position in the range.
    EXPECT_EQ(sent[0]["dps"].toJSON(), R"({"3":"colour"})");
}

} // namespace
