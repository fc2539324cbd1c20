#pragma once
// JVSceneAutoLogicView: the strip of four 36-point slots on an automation
// card: its conditions' icons, an arrow, its actions' icons
// (JVSceneLists::logicStrip decides which slot shows what). The slots are
// made once and filled again on every call.
//
//   strip->setConditions(scene->conditions, scene->actions);
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "features/scene/list/JVSceneLists.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;

class JVSceneAutoLogicItemView : public UIView {
    JV_CLASS(JVSceneAutoLogicItemView, UIView)
public:
    JVSceneAutoLogicItemView();
    void setConditionModel(const JarvoSmartSceneConditionModel& condition);
    void setActionModel(const JarvoSmartSceneActionModel& action);
    void becomeArrow();
    // The arrow's picture; the tab's own strip arrow until set.
    void setArrowImage(UIImagePtr image) { m_arrowImage = std::move(image); }
    void becomeClear();
    void resetImageEdgeWithShowInsets(bool insets);
    JVSceneLists::Slot kind() const { return m_kind; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_icon;
    double m_inset { 0 };
    UIImagePtr m_arrowImage;
    JVSceneLists::Slot m_kind { JVSceneLists::Slot::Empty };
};

class JVSceneAutoLogicView : public UIView {
    JV_CLASS(JVSceneAutoLogicView, UIView)
public:
    static constexpr std::size_t kMaxImageViewsNum = 4;
    static constexpr double kSubviewWidth = 36;
    static constexpr double kSubviewSpace = 7;

    JVSceneAutoLogicView();
    void setConditions(const std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>>& conditions,
        const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions);
    // 4 slots and the 3 gaps between them.
    static double dynamicViewWidth() { return kSubviewWidth * kMaxImageViewsNum + kSubviewSpace * (kMaxImageViewsNum - 1); }
    const std::vector<std::shared_ptr<JVSceneAutoLogicItemView>>& slots() const { return m_slots; }
    // The arrow slot's picture, for every slot.
    void setArrowImage(const UIImagePtr& image);
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<JVSceneAutoLogicItemView>> m_slots;
};
