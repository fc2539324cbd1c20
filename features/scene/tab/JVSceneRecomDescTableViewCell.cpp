/*
 * Builds a fresh card each time the row is about to appear, from the scene in the row's raw model,
 * and passes a press of the card's button on as the cell's action.
 */
#include "features/scene/tab/JVSceneRecomDescTableViewCell.h"

#include "features/scene/tab/JVSceneRecomDescView.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

JV_REGISTER_CLASS(JVSceneRecomDescTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneRecomDescTableViewCell, m_descView)

double JVSceneRecomDescTableViewCell::calculateHeightWithScene(const JarvoSmartSceneModel& scene)
{
    // The card's own make uses the same formula, so row and card agree in height.
    return JVSceneRecomDescView::heightFor(scene);
}

void JVSceneRecomDescTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
}

void JVSceneRecomDescTableViewCell::cellWillAppear()
{
    auto scene = item() ? item()->rawModelAs<std::shared_ptr<JarvoSmartSceneModel>>() : nullptr;
    if (!scene)
        return;
    // A cell can appear again; without this the new card would lie over the old one.
    if (m_descView)
        m_descView->removeFromSuperview();
    // The cell owns the card, whose button holds this block: the cell outlives it.
    m_descView = JVSceneRecomDescView::make(*scene, [this] { sendActionWithName(kAddAction, Value()); });
    contentView()->addSubview(m_descView);
}
