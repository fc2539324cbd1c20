#pragma once
// JVAddSceneGuidHeadView: the guide's two-step indicator: a grey track
// with a green half under the step that is current, the two step titles
// and, under the first, the chosen condition once step two is reached.
//
//   head->animationToRightWithConditin("Timer:07:30");
//   head->animationToLeft();
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class UILabel;
class UIImageView;

class JVAddSceneGuidHeadView : public UIView {
    JV_CLASS(JVAddSceneGuidHeadView, UIView)
public:
    static constexpr double kTrackWidth = 217;
    static constexpr double kTrackHeight = 20;
    static constexpr double kAnimationSeconds = 0.25;
    // What the condition line holds on step one: it keeps the line's height.
    static constexpr const char* kBlankCondition = "                   ";

    explicit JVAddSceneGuidHeadView(const CGRect& frame = CGRect::zero());

    void animationToLeft();
    void animationToRightWithConditin(const std::string& condition);

    // Step one (0) or two (1) as the track shows it.
    int step() const { return m_step; }
    const std::shared_ptr<UILabel>& leftTitleLabel() const { return m_leftTitle; }
    const std::shared_ptr<UILabel>& rightTitleLabel() const { return m_rightTitle; }
    const std::shared_ptr<UILabel>& conditionLabel() const { return m_conditionLabel; }
    const std::shared_ptr<UIView>& midGreenView() const { return m_green; }

private:
    CGRect trackFrame() const;

    int m_step { -1 };
    std::shared_ptr<UIView> m_track, m_green;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UILabel> m_leftTitle, m_rightTitle, m_conditionLabel, m_taskLabel;
};
