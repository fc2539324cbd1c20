#pragma once
// JVEditSceneTableViewCell: a row of a device's function list: the
// function's name, what was chosen for it (a value text or a colour
// swatch) and an arrow. A name and value too wide for one line put the
// value under the name. A selected row (a point the rule already sets)
// fades and takes no tap.
//
// customData: "name", "isSelected", "showColorFlag", "mutilCtlName" (a
// condition point's group name); rawModel: the function
// (JVSceneActionBuilder::FeaturePtr), or nothing for a condition point.
//
//   m.cell("item").rawModel(function).height(JVEditSceneTableViewCell::getHeightWithCustomData(data, function))
//       .customData(data);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/action/JVSceneFunctionModels.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVEditSceneTableViewCell : public JVTableViewCell {
    JV_CLASS(JVEditSceneTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static double getHeightWithCustomData(const Value& customData, const JVSceneActionBuilder::FeaturePtr& model);
    // The text right of (or under) the name.
    static std::string rightTextOf(const Value& customData, const JVSceneActionBuilder::FeaturePtr& model);
    // 0 one line, 1 the value under the name.
    static int getLayout(const Value& customData, const JVSceneActionBuilder::FeaturePtr& model);
    // The chosen colour of a colour function; null without one.
    static UIColorPtr getColor(const JVSceneActionBuilder::FeaturePtr& model);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& titleLable() const { return m_title; }
    const std::shared_ptr<UILabel>& rightLabel() const { return m_right; }
    const std::shared_ptr<UIImageView>& colorView() const { return m_color; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrow; }
    const std::shared_ptr<UIView>& selectBackView() const { return m_selectBack; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_right;
    std::shared_ptr<UIImageView> m_color;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UIView> m_selectBack;
    int m_layout { 0 };
    bool m_valueShown { false };
};
