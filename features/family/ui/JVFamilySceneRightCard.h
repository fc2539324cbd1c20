#pragma once
// JVFamilySceneRightCard: one rule on the member's scenes page: a rounded
// card in the rule's colour (its picture showing through a colour of fewer
// than six digits), its name, and a mark while the member may use it. A
// tap runs the card's block.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/family/biz/JVSmartMemberRecords.h"
#include "platform/uikit/controls/UIControl.h"

class CAGradientLayer;
class UIImageView;
class UILabel;

class JVFamilySceneRightCard : public UIControl {
    JV_CLASS(JVFamilySceneRightCard, UIControl)
public:
    static constexpr double kHeight = 76;
    JVFamilySceneRightCard(CGRect frame, const JVSmartMemberAuthSceneModel& rule, std::function<void()> tapped);

    bool checked() const { return m_checked; }
    std::shared_ptr<UILabel> nameLabel() const { return m_name; }
    std::shared_ptr<UIImageView> markImageView() const { return m_mark; }
    std::shared_ptr<CAGradientLayer> colourLayer() const { return m_gradient; }

private:
    bool m_checked { false };
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIView> m_colour;
    std::shared_ptr<CAGradientLayer> m_gradient;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIView> m_markBackground;
    std::shared_ptr<UIImageView> m_mark;
};
