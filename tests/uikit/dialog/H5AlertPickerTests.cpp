// The hybrid-page picker: the key it answers for each configuration, as a
// table, including configurations that do not fit together.

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/H5AlertPickerViewController.h"
#include "uikit/dialog/JVAlertPickrView.h"

using namespace alert_test;

namespace {

// Checks what the hybrid-page picker answers for a configuration. open() hands a picker its
// configuration and puts its view in the window; confirming or cancelling then sends the panel an
// answer with the picker's sid, and a close request ends it. The panel records answers and calls
// in order and, on close, takes the view out of the window, so a finished picker does not stay
// under the next one.
struct Panel : JVDevicePanelDelagate {
    std::vector<std::pair<std::int64_t, Value>> answers;
    std::vector<std::string> calls;
    void jsCommondSuccess_data(std::int64_t sid, const Value& data) override { answers.push_back({ sid, data }); }
    void cancelButtonTap(std::int64_t) override { calls.push_back("cancel"); }
    void confirmButtonTap_selectedRow(std::int64_t, std::int64_t row) override { calls.push_back("confirm " + std::to_string(row)); }
    void closeCurrentViewController(H5AlertPickerViewController& picker) override
    {
        calls.push_back("close");
        if (auto v = picker.viewIfLoaded())
            v->removeFromSuperview();
    }
};

struct PickerTest : AlertTest {
    std::shared_ptr<Panel> panel = std::make_shared<Panel>();
    // The configuration and the delegate are set before view() is first called, as that call loads
    // the view.
    std::shared_ptr<H5AlertPickerViewController> open(Value config)
    {
        auto picker = std::make_shared<H5AlertPickerViewController>();
        picker->setSid(77);
        picker->setConfig(std::move(config));
        picker->setDelegate(panel);
        window->addSubview(picker->view());
        window->layoutIfNeeded();
        return picker;
    }
};

Value config(Value keys, Value values, Value selected)
{
    auto c = Value::dict({ { "rangeKeys", keys }, { "rangeValues", values }, { "title", "Mode" }, { "cancelText", "Cancel" },
        { "confirmText", "OK" } });
    // A nil selection is left out altogether, so a page that sent no "selected" is tested and not
    // one that sent an empty value.
    if (!selected.isNil())
        c.set("selected", selected);
    return c;
}

} // namespace

TEST_F(PickerTest, ConfirmAnswersTheSelectedKeyAsThePageSentIt)
{
    struct Case {
        const char* name;
        Value keys, values, selected;
        Value expectedKey;
        long wheelRow;
    };
    // The selection is a row number and not a key: 1 with the keys 10 and 20 answers 20. Anything
    // that is no valid row, such as 9 or -1 for two keys, falls back to row 0; with no keys the
    // wheel has no row and reports -1.
    const Case cases[] = {
        { "no selected: row 0", Value::array({ "a", "b", "c" }), Value::array({ "A", "B", "C" }), Value(), Value("a"), 0 },
        { "selected as text", Value::array({ "a", "b", "c" }), Value::array({ "A", "B", "C" }), Value("2"), Value("c"), 2 },
        { "numeric keys stay numbers", Value::array({ 10, 20 }), Value::array({ "Low", "High" }), Value(1), Value(20), 1 },
        { "selected out of range: row 0", Value::array({ "a", "b" }), Value::array({ "A", "B" }), Value(9), Value("a"), 0 },
        { "negative selected: row 0", Value::array({ "a", "b" }), Value::array({ "A", "B" }), Value(-1), Value("a"), 0 },
        { "selected not a number: row 0", Value::array({ "a", "b" }), Value::array({ "A", "B" }), Value("two"), Value("a"), 0 },
        { "short value list", Value::array({ "a", "b", "c" }), Value::array({ "A" }), Value(2), Value("c"), 2 },
        { "no keys: an empty key", Value::array(), Value::array(), Value(0), Value(""), -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->answers.clear();
        panel->calls.clear();
        auto picker = open(config(c.keys, c.values, c.selected));
        EXPECT_EQ(picker->alertPickerView()->pickerView()->selectedRowInComponent(0), c.wheelRow);
        picker->confirmButtonTap();
        // The second confirm must add nothing, or the page would get two answers for one question.
        picker->confirmButtonTap();
        settle();
        ASSERT_EQ(panel->answers.size(), 1u) << "one answer per picker";
        EXPECT_EQ(panel->answers[0].first, 77);
        // The key keeps the type the page sent: 20 comes back as a number, not as text.
        EXPECT_EQ(panel->answers[0].second["selectedKey"], c.expectedKey);
        EXPECT_EQ(panel->calls.back(), "close");
    }
}

TEST_F(PickerTest, RowTitlesForAShortListAreEmpty)
{
    auto picker = open(config(Value::array({ "a", "b", "c" }), Value::array({ "A" }), Value()));
    EXPECT_EQ(picker->titleForPickerViewRow(0), "A");
    // The rows follow the keys, so a key without a value still has a row, with an empty title. A
    // row past the last key gives nil.
    EXPECT_EQ(picker->titleForPickerViewRow(2), "");
    EXPECT_TRUE(picker->keyForPickerViewRow(5).isNil());
    EXPECT_EQ(picker->alertPickerView()->titleLabel()->text(), "Mode");
    EXPECT_EQ(picker->alertPickerView()->confirmButton()->currentTitle().value_or(""), "OK");
}

TEST_F(PickerTest, CancelAnswersAnEmptyKeyAndATapOutsideAnswersNothing)
{
    auto picker = open(config(Value::array({ "a", "b" }), Value::array({ "A", "B" }), Value(1)));
    // Row 1 is selected at this point, yet the answer has an empty key: cancelling does not pass
    // on the wheel's position.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    ASSERT_EQ(panel->answers.size(), 1u);
    EXPECT_EQ(panel->answers[0].second["selectedKey"], Value(""));
    EXPECT_EQ(panel->calls, (std::vector<std::string> { "cancel", "close" }));

    panel->answers.clear();
    panel->calls.clear();
    auto other = open(config(Value::array({ "a" }), Value::array({ "A" }), Value()));
    // A point outside the picker's panel. It only closes: neither an answer nor a cancel call
    // reaches the page.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 200 }));
    settle();
    EXPECT_TRUE(panel->answers.empty());
    EXPECT_EQ(panel->calls, (std::vector<std::string> { "close" }));
}
