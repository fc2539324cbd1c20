/*
 * Fills a fixed row of four icon slots from a rule's conditions and actions. setConditions gets a
 * plan from JVSceneLists::logicStrip, made from the two counts alone, then turns each slot into a
 * condition, an action, an arrow or a blank. Slots are reused, so each of these four changes sets
 * the picture and the background again and records the new kind. Frames are worked out in
 * layoutSubviews: the strip places its slots, and each slot places its icon.
 */
#include "features/scene/tab/JVSceneAutoLogicView.h"

#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

JV_REGISTER_CLASS(JVSceneAutoLogicItemView);
JV_REGISTER_CLASS(JVSceneAutoLogicView);

JVSceneAutoLogicItemView::JVSceneAutoLogicItemView()
    : m_icon(std::make_shared<UIImageView>())
{
    layer()->setCornerRadius(8);
    // The icon is a subview, so the rounded corners cut it only because the slot clips.
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_icon->setClipsToBounds(true);
    addSubview(m_icon);
}

// Only stores the margin; the icon's frame is worked out from it in layoutSubviews, hence the
// layout request.
void JVSceneAutoLogicItemView::resetImageEdgeWithShowInsets(bool insets)
{
    m_inset = insets ? 3 : 0;
    setNeedsLayout();
}

void JVSceneAutoLogicItemView::setConditionModel(const JarvoSmartSceneConditionModel& condition)
{
    m_kind = JVSceneLists::Slot::Condition;
    setHidden(false);
    setBackgroundColor(UIColor::whiteColor());
    // The slot may have shown an action that filled it, so the mode is put back to fit.
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    resetImageEdgeWithShowInsets(false);
    auto icon = JVSceneItemIcons::ofCondition(condition);
    if (!icon.url.empty()) {
        // A weather icon changes with the weather behind the same address.
        unsigned options = condition.entityType == 3 ? unsigned(JVWebImageRefreshCached) : 0u;
        jv_setImageWithURL(m_icon, icon.url, UIImage::imageNamed(std::string(JVSceneItemIcons::kImages) + "jv_condition_device_icon"), options);
    } else {
        // A download begun for the slot's earlier content could still finish and cover the bundled
        // picture, so it is cancelled first.
        jv_cancelCurrentImageLoad(m_icon);
        m_icon->setImage(UIImage::imageNamed(icon.bundleImage));
    }
}

void JVSceneAutoLogicItemView::setActionModel(const JarvoSmartSceneActionModel& action)
{
    m_kind = JVSceneLists::Slot::Action;
    setHidden(false);
    setBackgroundColor(UIColor::whiteColor());
    // Actions with one of these three executors fill the slot and lose what overhangs; other
    // actions' icons are fitted whole.
    bool scenePicture = action.actionExecutor == "ruleTrigger" || action.actionExecutor == "ruleEnable"
        || action.actionExecutor == "ruleDisable";
    m_icon->setContentMode(scenePicture ? UIViewContentMode::ScaleAspectFill : UIViewContentMode::ScaleAspectFit);
    resetImageEdgeWithShowInsets(false);
    auto icon = JVSceneItemIcons::ofAction(action);
    if (!icon.url.empty()) {
        jv_setImageWithURL(m_icon, icon.url, UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_empty"));
    } else {
        jv_cancelCurrentImageLoad(m_icon);
        m_icon->setImage(UIImage::imageNamed(icon.bundleImage));
    }
    setNeedsLayout();
}

// Reads the stored arrow picture at this moment, so a picture set later shows only once the slot
// becomes an arrow again.
void JVSceneAutoLogicItemView::becomeArrow()
{
    m_kind = JVSceneLists::Slot::Arrow;
    setHidden(false);
    setBackgroundColor(UIColor::clearColor());
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    jv_cancelCurrentImageLoad(m_icon);
    m_icon->setImage(m_arrowImage ? m_arrowImage : jv_scene_default_skin_imageNamed("jv_scene_arrow"));
}

// The slot is emptied but keeps its place in the row, so its neighbours do not move.
void JVSceneAutoLogicItemView::becomeClear()
{
    m_kind = JVSceneLists::Slot::Empty;
    setBackgroundColor(UIColor::clearColor());
    jv_cancelCurrentImageLoad(m_icon);
    m_icon->setImage(nullptr);
}

void JVSceneAutoLogicItemView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    // The margin is taken from both sides: in a 36-point slot, an inset of 3 gives a 30 by 30 icon
    // at (3, 3), and 0 lets it fill the slot.
    m_icon->setFrame(CGRect::make(m_inset, m_inset, b.size.width - 2 * m_inset, b.size.height - 2 * m_inset));
}

JVSceneAutoLogicView::JVSceneAutoLogicView()
{
    setUserInteractionEnabled(false);
    for (std::size_t i = 0; i < kMaxImageViewsNum; ++i) {
        auto slot = std::make_shared<JVSceneAutoLogicItemView>();
        addSubview(slot);
        m_slots.push_back(slot);
    }
}

// Each slot gets the picture because any of them may be the arrow in the next plan. Call it before
// setConditions: it does not redraw an arrow already showing.
void JVSceneAutoLogicView::setArrowImage(const UIImagePtr& image)
{
    for (auto& slot : m_slots)
        slot->setArrowImage(image);
}

void JVSceneAutoLogicView::setConditions(const std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>>& conditions,
    const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions)
{
    auto plan = JVSceneLists::logicStrip(conditions.size(), actions.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        auto& slot = m_slots[i];
        auto entry = i < plan.size() ? plan[i] : JVSceneLists::SlotEntry {};
        switch (entry.kind) {
        case JVSceneLists::Slot::Condition:
            // The plan knows only counts, so a null entry can still be planned for; it leaves a
            // blank slot instead of being dereferenced.
            if (entry.index < conditions.size() && conditions[entry.index])
                slot->setConditionModel(*conditions[entry.index]);
            else
                slot->becomeClear();
            break;
        case JVSceneLists::Slot::Arrow:
            slot->becomeArrow();
            break;
        case JVSceneLists::Slot::Action:
            if (entry.index < actions.size() && actions[entry.index])
                slot->setActionModel(*actions[entry.index]);
            else
                slot->becomeClear();
            break;
        case JVSceneLists::Slot::Empty:
            slot->becomeClear();
            break;
        }
    }
}

void JVSceneAutoLogicView::layoutSubviews()
{
    UIView::layoutSubviews();
    // Equal slots over the whole strip, 7 points apart.
    double height = bounds().size.height;
    // The slots start at x = 0, 43, 86 and 129 and end at 165, which is dynamicViewWidth(). They
    // are centred vertically: a height of 40 puts them at y = 2.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->setFrame(CGRect::make(double(i) * (kSubviewWidth + kSubviewSpace), (height - kSubviewWidth) / 2,
            kSubviewWidth, kSubviewWidth));
}
