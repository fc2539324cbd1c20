/*
 * Builds the two parts of a numeric condition: a segmented strip that turns a tap into an operator
 * index, and an input with a slider and, in the plain style, a value label and step buttons. The
 * input shares the owner's point model by reference. Its slider callback and its start value both
 * go through handleUserSelectValue(), which writes the model, moves the thumb and refreshes the
 * label before telling the delegate. The strip is complete after its constructor, while the input
 * stays empty until setup() runs.
 */
#include "features/scene/condition/JVConditionSelectDpValueView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/scene/condition/JVConditionDPRules.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"


namespace {

UIImagePtr sceneImage(const char* name)
{
    return UIImage::imageNamed(std::string("JVSmartSceneModule.bundle/images/") + name);
}

// A step button whose touch area reaches 10 points past its edges.
class StepButton : public UIButton {
public:
    // The enlarged rectangle is in the button's own coordinates, so a 28 by 28 button answers over
    // 48 by 48 points. The base test is kept as a second chance, so nothing it accepts is lost.
    bool pointInside(CGPoint point, const UIEvent* event) const override
    {
        CGRect b = bounds();
        return CGRect::make(b.origin.x - 10, b.origin.y - 10, b.size.width + 20, b.size.height + 20).contains(point)
            || UIButton::pointInside(point, event);
    }
};

} // namespace

// Holds a plain reference to the header. That holds up because the header owns the relay through
// m_relay; code that kept the relay alive longer than the header would leave the reference
// dangling.
struct JVConditionSelectDpValueHeaderView::SegmentRelay final : JVSegmentControlDelegate {
    explicit SegmentRelay(JVConditionSelectDpValueHeaderView& header)
        : header(header)
    {
    }
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override
    {
        header.segmentedControl_didSelectAtIndex(control, index);
    }
    JVConditionSelectDpValueHeaderView& header;
};

// The check on `selected` reads m_operators, not the parameter that was just moved from, so
// m_operators has to stay declared before m_selected. An index past the end falls back to 0: 5
// with three operators selects the first.
JVConditionSelectDpValueHeaderView::JVConditionSelectDpValueHeaderView(const CGRect& frame, std::vector<std::string> operators,
    std::size_t selected)
    : m_operators(std::move(operators))
    , m_selected(selected < m_operators.size() ? selected : 0)
    , m_relay(std::make_shared<SegmentRelay>(*this))
{
    // The frame has to be set before segmentControl() is called, because the control takes its
    // size and item width from it once and is not laid out again here.
    setFrame(frame);
    layer()->setCornerRadius(8);
    setClipsToBounds(true);
    setBackgroundColor(JV_HexColor(0xF7F7F7));
    auto control = segmentControl();
    addSubview(control);
    control->setBackgroundColor(UIColor::clearColor());
    control->setTitles(getTitleArray());
    control->setDefaultSelectedIndex(long(m_selected));
    control->reloadData();
    if (auto list = control->collectionView())
        list->setBackgroundColor(UIColor::clearColor());
}

const std::shared_ptr<JVSegmentedControl>& JVConditionSelectDpValueHeaderView::segmentControl()
{
    if (!m_segmentControl) {
        const CGRect b = frame();
        // Inset 4 points all round, as the strip's own edges.
        m_segmentControl = std::make_shared<JVSegmentedControl>(CGRect::make(0, 4, b.size.width, std::max(0.0, b.size.height - 8)));
        auto& c = *m_segmentControl;
        c.setDefaultSelectedIndex(long(m_selected));
        c.cellBackgroundSelectedColor = JV_HexColor(0xFFAB00);
        c.cellLayerRadius = 8;
        c.selectedAnimationEnabled = false;
        c.titleColor = JV_HexColor(0x495054);
        c.titleSelectedColor = JV_HexColor(0xFFFFFF);
        c.titleFont = UIFont::boldSystemFontOfSize(14);
        c.titleSelectedFont = UIFont::boldSystemFontOfSize(14);
        // The 8 points are the left and right content insets of 4 each. A strip 308 wide with
        // three operators gives segments of 100; an empty list gives 0 instead of dividing by
        // zero.
        c.itemWidth = m_operators.empty() ? 0 : (b.size.width - 8) / double(m_operators.size());
        c.itemSpacing = 0;
        c.itemWidthIncrement = 0;
        c.contentEdgeInsetLeft = 4.0;
        c.contentEdgeInsetRight = 4.0;
        c.contentAlignment = 1;
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < m_operators.size(); ++i)
            ids.push_back("condition_operator_" + std::to_string(i));
        c.setItemAccessibilityIdentifiers(std::move(ids));
        c.setDelegate(m_relay);
    }
    return m_segmentControl;
}

std::string JVConditionSelectDpValueHeaderView::getCovertedStringWithOriginString(const std::string& op)
{
    return JVConditionDPRules::operatorWord(op);
}

// Titles keep the order and number of m_operators, so a segment's index is also the operator's
// index.
std::vector<std::string> JVConditionSelectDpValueHeaderView::getTitleArray() const
{
    std::vector<std::string> shown;
    for (const auto& op : m_operators)
        shown.push_back(getCovertedStringWithOriginString(op));
    return shown;
}

void JVConditionSelectDpValueHeaderView::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // An index outside the operators is dropped, leaving the earlier selection in place and the
    // delegate uncalled.
    if (index < 0 || std::size_t(index) >= m_operators.size())
        return;
    // Stored before the delegate runs, so selectedIndex() already gives the new value inside the
    // callback. Tapping the segment that is already selected is reported too.
    m_selected = std::size_t(index);
    if (auto delegate = m_delegate.lock())
        delegate->JVConditionSelectDpValueHeaderView_didSelectIndex(*this, m_selected);
}

// Neither argument is copied. The condition pointer is read in setup(), so it must stay valid
// until then; null means a new condition.
JVConditionSelectDpValueView::JVConditionSelectDpValueView(JarvoSmartSceneDPModel& dp, const JarvoSmartSceneConditionModel* condition)
    : m_dp(dp)
    , m_condition(condition)
{
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    setFrame(CGRect::make(0, 0, JV_ScreenWidth(), 200));
}

// Falls back to Plain whenever the answer can't be found: no device id, no device or model, an
// extension that isn't a JSON array, or no entry for this point with a known input style.
JVConditionSelectDpValueView::Style JVConditionSelectDpValueView::viewType() const
{
    auto device = m_dp.devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(m_dp.devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return Style::Plain;
    auto list = Value::fromJSON(model->schemaExt());
    if (!list || !list->isArray())
        return Style::Plain;
    for (const auto& entry : list->arrayValue()) {
        if (entry["id"].intValue() != m_dp.dpId)
            continue;
        std::string input = entry["inputStyle"].stringValue();
        if (input == "bright")
            return Style::Brightness;
        if (input == "temp")
            return Style::Temperature;
    }
    return Style::Plain;
}

// Needs the view to be held by a shared_ptr already, since it takes weak and shared pointers to
// itself; that is why the constructor doesn't do this work. Call it once, as a second call would
// add another set of subviews.
void JVConditionSelectDpValueView::setup()
{
    double width = JV_ScreenWidth();
    Style kind = viewType();
    auto range = getSchemaProperModelWithDpModel(m_dp);
    auto start = selectedValueInConditionModel_dpModel(m_condition, m_dp);
    if (kind == Style::Plain) {
        m_valueDisplayView = std::make_shared<UIView>(CGRect::make(0, 0, width, 100));
        addSubview(m_valueDisplayView);
        m_label = std::make_shared<UILabel>();
        auto din = UIFont::fontWithName("DIN Alternate", 30);
        m_label->setFont(din ? din : UIFont::systemFontOfSize(30));
        m_label->setTextColor(JV_HexColor(0x495054));
        m_label->setTextAlignment(NSTextAlignment::Center);
        m_label->setFrame(CGRect::make(80, 30, width - 160, 40));
        m_label->setAccessibilityIdentifier("condition_value");
        m_valueDisplayView->addSubview(m_label);
    }
    auto model = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    model->setDialogMin(range.min);
    model->setDialogMax(range.max);
    model->setDialogStep(range.step);
    model->setScale(range.scale);
    model->setUnit(range.unit);
    model->setDialogStartValue(start ? *start : range.max);
    if (kind == Style::Temperature) {
        model->setModelType(4);
        model->setLeftImage(sceneImage("jv_scene_component_temp_left"));
        model->setRightImage(sceneImage("jv_scene_component_temp_right"));
    } else if (kind == Style::Brightness) {
        model->setLeftImage(sceneImage("jv_scene_component_bright_left"));
        model->setRightImage(sceneImage("jv_scene_component_bright_right"));
    } else {
        // The range's ends at the track's, the steps beside the value.
        model->setShowMinAndMaxValue(true);
    }
    m_slider = JVSmartActionDialogNumericSliderView::sliderViewWithModel(model);
    // In the plain style the value takes the top 100 points and the slider the 100 below.
    // Otherwise the slider's container fills all 200 and the slider is centred at y = (200 - 100)
    // / 2 = 50.
    const double top = kind == Style::Plain ? 100 : 0, height = kind == Style::Plain ? 100 : 200;
    m_sliderContainerView = std::make_shared<UIView>(CGRect::make(0, top, width, height));
    m_slider->setFrame(CGRect::make(0, (height - 100) / 2, width, 100));
    m_slider->setAccessibilityIdentifier("condition_value_slider");
    // The slider and buttons belong to this view, so their callbacks hold it weakly; a strong
    // pointer would form a cycle and the view would never be freed.
    std::weak_ptr<JVConditionSelectDpValueView> weak = weakFromThis<JVConditionSelectDpValueView>();
    m_slider->setCallback([weak](const Value& event) {
        if (auto self = weak.lock())
            self->handleUserSelectValue(event["value"]);
    });
    m_sliderContainerView->addSubview(m_slider);
    addSubview(m_sliderContainerView);
    if (kind == Style::Plain) {
        for (bool up : { false, true }) {
            auto button = std::make_shared<StepButton>();
            auto image = sceneImage(up ? "jv_scene_right_step_button" : "jv_scene_left_step_button");
            button->setImage(image, UIControlStateNormal);
            // Without its picture in the bundle the button still shows what it does.
            if (!image) {
                button->setTitle(up ? "+" : "-", UIControlStateNormal);
                button->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
            }
            CGSize size = image ? image->size() : CGSize { 28, 28 };
            CGRect label = m_label->frame();
            // Each button sits 25 points from the label but at least 16 from the screen edge. At
            // width 375 the label spans 80 to 295, so a 28 point button goes to x = 27 on the left
            // and x = 320 on the right. A 60 point picture would be held at 16 and 299.
            double x = up ? std::min(label.maxX() + 25, width - 16 - size.width) : std::max(16.0, label.origin.x - 25 - size.width);
            button->setFrame(CGRect::make(x, label.origin.y + (label.size.height - size.height) / 2, size.width, size.height));
            button->setAccessibilityIdentifier(up ? "condition_value_plus" : "condition_value_minus");
            button->setAccessibilityLabel(jv_localized(up ? "jv_accessibility_increase" : "jv_accessibility_decrease"));
            button->addTarget(
                [weak, up](UIControl&) {
                    if (auto self = weak.lock())
                        up ? self->rightButtonClick() : self->leftButtonClick();
                },
                UIControlEventTouchUpInside);
            m_valueDisplayView->addSubview(button);
            (up ? m_rightButton : m_leftButton) = button;
        }
    }
    if (start) {
        // The start as if chosen, without telling the owner yet.
        m_building = true;
        // handleUserSelectValue() expects the shown value. A percent start already is one; any
        // other start is raw and is divided by its scale, so 255 with scale 1 becomes 25.5. This
        // runs after the label and slider exist, because it updates both.
        handleUserSelectValue(Value(m_dp.isPercentDisplayDP() ? *start : *start / std::pow(10.0, double(range.scale))));
        m_building = false;
    }
    // A new condition has no choice until the user makes one.
    if (!m_condition)
        m_dp.selectedRow = -1;
    // The value's bubble once the screen has settled.
    DispatchQueue::main()->after(0.2, [self = sharedFromThis<JVConditionSelectDpValueView>()] {
        if (self->m_slider)
            self->m_slider->showTips();
    });
}

void JVConditionSelectDpValueView::handleUserSelectValue(const Value& shown)
{
    // Text is parsed with atof, so "12.5" gives 12.5 and text that doesn't start with a number
    // gives 0.
    double v = shown.asString() ? std::atof(shown.asString()->c_str()) : shown.doubleValue();
    std::int64_t raw = JVConditionDPRules::applyShown(m_dp, v);
    // Set before the label is refreshed, because valueDisplay() returns an empty string until a
    // value has been taken.
    m_hasValue = true;
    // The thumb follows a value set from outside the slider too.
    if (m_slider && m_slider->slider())
        m_slider->slider()->setValue(float(v));
    updateValueLabel();
    // During setup() the model, thumb and label are updated, but the owner hears nothing, so the
    // starting value isn't mistaken for a user's choice.
    if (m_building)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->JVConditionSelectDpValueView_selectValue(*this, double(raw));
}

// This and the two helpers below only forward to JVConditionDPRules, so range, start and row rules
// have to be changed there.
JVConditionDPRules::Range JVConditionSelectDpValueView::getSchemaProperModelWithDpModel(const JarvoSmartSceneDPModel& dp)
{
    return JVConditionDPRules::rangeOf(dp);
}

std::optional<double> JVConditionSelectDpValueView::selectedValueInConditionModel_dpModel(const JarvoSmartSceneConditionModel* condition,
    JarvoSmartSceneDPModel& dp)
{
    return JVConditionDPRules::startValue(dp, condition);
}

std::int64_t JVConditionSelectDpValueView::getRowWithDpModel_userSelectValue(const JarvoSmartSceneDPModel& dp, std::int64_t raw)
{
    return JVConditionDPRules::rowOf(dp, raw);
}

// The text comes from the point model, not from the slider, so the model must be written before
// the label is refreshed.
std::string JVConditionSelectDpValueView::valueDisplay() const
{
    return m_hasValue ? JVConditionDPRules::valueText(m_dp) : std::string();
}

void JVConditionSelectDpValueView::updateValueLabel()
{
    // The label exists only in the plain style; with the brightness and temperature styles there
    // is nothing to refresh.
    if (m_label)
        m_label->setText(valueDisplay());
}

// Both step buttons only ask the slider to move by one step. They write neither the model nor the
// label themselves, and do nothing before setup() has made the slider.
void JVConditionSelectDpValueView::leftButtonClick()
{
    if (m_slider)
        m_slider->subOneStep();
}

void JVConditionSelectDpValueView::rightButtonClick()
{
    if (m_slider)
        m_slider->addOneStep();
}
