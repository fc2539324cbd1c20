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
//   strip->setDidSelect([weak](std::size_t i) { ... });
//   auto input = std::make_shared<JVConditionSelectDpValueView>(dp, condition.get());
//   input->setDidSelectValue([weak](std::int64_t raw) { ... });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSmartActionDialogNumericSliderView;
class UIButton;
class UILabel;

class JVConditionSelectDpValueHeaderView : public UIView {
    JV_CLASS(JVConditionSelectDpValueHeaderView, UIView)
public:
    JVConditionSelectDpValueHeaderView(const CGRect& frame, std::vector<std::string> operators, std::size_t selected);
    void setDidSelect(std::function<void(std::size_t)> block) { m_didSelect = std::move(block); }
    std::size_t selectedIndex() const { return m_selected; }
    void select(std::size_t index);

private:
    void restyle();

    std::vector<std::string> m_operators;
    std::size_t m_selected { 0 };
    std::vector<std::shared_ptr<UIButton>> m_segments;
    std::function<void(std::size_t)> m_didSelect;
};

class JVConditionSelectDpValueView : public UIView {
    JV_CLASS(JVConditionSelectDpValueView, UIView)
public:
    enum class Style { Plain, Brightness, Temperature };

    // `dp` must outlive the view (the picker owns both).
    JVConditionSelectDpValueView(JarvoSmartSceneDPModel& dp, const JarvoSmartSceneConditionModel* condition);
    void setDidSelectValue(std::function<void(std::int64_t)> block) { m_didSelect = std::move(block); }
    // Builds the parts once the view is shared.
    void setup();

    Style style() const;
    std::string labelText() const;
    // As the slider reports a shown value (a number or a text).
    void handleUserSelectValue(const Value& shown);
    void stepDown();
    void stepUp();
    const std::shared_ptr<JVSmartActionDialogNumericSliderView>& slider() const { return m_slider; }
    // One step down and up, beside the value (the plain style only).
    const std::shared_ptr<UIButton>& leftButton() const { return m_leftButton; }
    const std::shared_ptr<UIButton>& rightButton() const { return m_rightButton; }

private:
    void updateLabel();

    JarvoSmartSceneDPModel& m_dp;
    const JarvoSmartSceneConditionModel* m_condition { nullptr };
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<JVSmartActionDialogNumericSliderView> m_slider;
    std::shared_ptr<UIButton> m_leftButton, m_rightButton;
    std::function<void(std::int64_t)> m_didSelect;
    bool m_hasValue { false };
};
