#pragma once
// The value side of a numeric data-point condition: the operator strip
// (one segment per operator the catalogue offers) and the value input, a
// slider over the point's range in shown units with one-step buttons and a
// large value label with the unit ("25.5W", "40%"). Brightness and colour
// temperature points (the schema extension's "inputStyle" "bright" or
// "temp") get the slider alone, with their track pictures. The input
// starts from the condition being edited, else from the range's start; it
// writes every value into the choice model (raw units) and reports it.
//
//   auto strip = std::make_shared<JVConditionSelectDpValueHeaderView>(frame, ops, 0);
//   strip->setDelegate(owner);   // a JVConditionSelectDpValueHeaderViewDelegate
//   auto input = std::make_shared<JVConditionSelectDpValueView>(dp, condition.get());
//   input->setDelegate(owner);   // a JVConditionSelectDpValueViewDelegate
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVConditionDPRules.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/segment/JVSegmentedControl.h"

class JVConditionSelectDpValueHeaderView;
class JVConditionSelectDpValueView;
class JVSmartActionDialogNumericSliderView;
class UIButton;
class UILabel;

class JVConditionSelectDpValueHeaderViewDelegate {
public:
    virtual ~JVConditionSelectDpValueHeaderViewDelegate() = default;
    // `index` is that of the operator array the owner handed in.
    virtual void JVConditionSelectDpValueHeaderView_didSelectIndex(JVConditionSelectDpValueHeaderView& header, std::size_t index) = 0;
};

class JVConditionSelectDpValueViewDelegate {
public:
    virtual ~JVConditionSelectDpValueViewDelegate() = default;
    // Every value the slider reports, as the point's raw value.
    virtual void JVConditionSelectDpValueView_selectValue(JVConditionSelectDpValueView& view, double raw) = 0;
};

class JVConditionSelectDpValueHeaderView : public UIView, public JVSegmentControlDelegate {
    JV_CLASS(JVConditionSelectDpValueHeaderView, UIView)
public:
    JVConditionSelectDpValueHeaderView(const CGRect& frame, std::vector<std::string> operators, std::size_t selected);
    void setDelegate(std::weak_ptr<JVConditionSelectDpValueHeaderViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::size_t selectedIndex() const { return m_selected; }
    const std::vector<std::string>& titles() const { return m_operators; }
    // "<", "==" and ">" in the user's words; any other operator as it is.
    static std::string getCovertedStringWithOriginString(const std::string& op);
    std::vector<std::string> getTitleArray() const;
    // One segment per operator, "condition_operator_<index>". Made on first use.
    const std::shared_ptr<JVSegmentedControl>& segmentControl();
    // A segment tapped: selects it and tells the delegate.
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;

private:
    // The control holds its delegate weakly and the header is not shared
    // while it is built: this relay, owned by the header, stands in.
    struct SegmentRelay;

    std::vector<std::string> m_operators;
    std::size_t m_selected { 0 };
    std::shared_ptr<JVSegmentedControl> m_segmentControl;
    std::shared_ptr<SegmentRelay> m_relay;
    std::weak_ptr<JVConditionSelectDpValueHeaderViewDelegate> m_delegate;
};

class JVConditionSelectDpValueView : public UIView {
    JV_CLASS(JVConditionSelectDpValueView, UIView)
public:
    enum class Style { Plain, Brightness, Temperature };

    // `dp` must outlive the view (the picker owns both).
    JVConditionSelectDpValueView(JarvoSmartSceneDPModel& dp, const JarvoSmartSceneConditionModel* condition);
    void setDelegate(std::weak_ptr<JVConditionSelectDpValueViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // Builds the parts once the view is shared.
    void setup();

    // Worked out anew on each call, from the device's schema extension.
    Style viewType() const;
    // The slider's range: 0..100 % or 1..100 % for percent points, else the schema's.
    static JVConditionDPRules::Range getSchemaProperModelWithDpModel(const JarvoSmartSceneDPModel& dp);
    // Where the slider starts; none when the edited condition holds no number.
    static std::optional<double> selectedValueInConditionModel_dpModel(const JarvoSmartSceneConditionModel* condition,
        JarvoSmartSceneDPModel& dp);
    // The choice row of raw value `raw`.
    static std::int64_t getRowWithDpModel_userSelectValue(const JarvoSmartSceneDPModel& dp, std::int64_t raw);
    // The label's text: the value with its unit ("25.5°C", "40%").
    std::string valueDisplay() const;
    // As the slider reports a shown value (a number or a text).
    void handleUserSelectValue(const Value& shown);
    void leftButtonClick();
    void rightButtonClick();
    const std::shared_ptr<JVSmartActionDialogNumericSliderView>& slider() const { return m_slider; }
    // The value and its step buttons above (the plain style only), the slider below.
    const std::shared_ptr<UIView>& valueDisplayView() const { return m_valueDisplayView; }
    const std::shared_ptr<UILabel>& displayLabel() const { return m_label; }
    const std::shared_ptr<UIView>& sliderContainerView() const { return m_sliderContainerView; }
    // One step down and up, beside the value (the plain style only).
    const std::shared_ptr<UIButton>& leftButton() const { return m_leftButton; }
    const std::shared_ptr<UIButton>& rightButton() const { return m_rightButton; }

private:
    void updateValueLabel();

    JarvoSmartSceneDPModel& m_dp;
    const JarvoSmartSceneConditionModel* m_condition { nullptr };
    std::shared_ptr<UIView> m_valueDisplayView;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIView> m_sliderContainerView;
    std::shared_ptr<JVSmartActionDialogNumericSliderView> m_slider;
    std::shared_ptr<UIButton> m_leftButton, m_rightButton;
    std::weak_ptr<JVConditionSelectDpValueViewDelegate> m_delegate;
    bool m_building { false };
    bool m_hasValue { false };
};
