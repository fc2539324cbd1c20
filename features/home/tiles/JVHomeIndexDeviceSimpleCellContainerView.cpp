/*
 * Places two tiles in one row and turns what the user does on them into calls on the row's event
 * delegate. refreshWithData gives each tile its entity and keeps both for the quick control
 * callbacks, whereas taps, switches and folds read the entity back from the tile that reports
 * them. The delegate is held weakly and cast anew for each event, so an event with no fitting
 * receiver is dropped.
 */
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellContainerView.h"

#include "features/home/tiles/JVSHDeviceNormalCellCallback.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeIndexDeviceSimpleCellContainerView);

namespace {

std::shared_ptr<JVSHDeviceNormalCellCallback> gridCallback(const std::weak_ptr<JVTSViewCallbackProtocol>& delegate)
{
    return JVTSCallbackAs<JVSHDeviceNormalCellCallback>(delegate);
}

} // namespace

std::shared_ptr<UIView> JVHomeIndexDeviceSimpleCellContainerView::getComponentView()
{
    auto view = std::make_shared<JVHomeIndexDeviceSimpleCellContainerView>();
    view->setBackgroundColor(UIColor::clearColor());
    // Wiring needs a weak pointer to the view, which exists only once a shared_ptr owns it, so the
    // constructor can't do it.
    view->wireActions();
    return view;
}

CGSize JVHomeIndexDeviceSimpleCellContainerView::getViewSizeWithEntity(const JVTSViewDataPtr&, CGSize)
{
    return { JV_ScreenWidth(), kHeight };
}

JVHomeIndexDeviceSimpleCellContainerView::JVHomeIndexDeviceSimpleCellContainerView()
    : UIView(CGRectMake(0, 0, JV_ScreenWidth(), 230))
    , m_leftCell(std::make_shared<JVHomeIndexDeviceSimpleCellView>())
    , m_rightCell(std::make_shared<JVHomeIndexDeviceSimpleCellView>())
{
    setAccessibilityIdentifier("homepage_device_multi_list");
    // The 42 is two outer margins of 16 and a gap of 10. On a 375 wide screen each tile is 166.5
    // wide: the left one ends at 182.5 and the right one starts at 192.5.
    CGFloat tileWidth = (JV_ScreenWidth() - 42) / 2;
    m_leftCell->setFrame(CGRectMake(16, 10, tileWidth, JVHomeIndexDeviceSimpleCellView::kHeight));
    m_rightCell->setFrame(CGRectMake(JV_ScreenWidth() - 16 - tileWidth, 10, tileWidth, JVHomeIndexDeviceSimpleCellView::kHeight));
    addSubview(m_leftCell);
    addSubview(m_rightCell);
}

void JVHomeIndexDeviceSimpleCellContainerView::wireActions()
{
    // A second pass would add another recognizer to each tile, and one tap would then be reported
    // twice.
    if (m_wired)
        return;
    m_wired = true;
    std::weak_ptr<JVHomeIndexDeviceSimpleCellContainerView> weak = weakFromThis<JVHomeIndexDeviceSimpleCellContainerView>();
    for (const auto& cell : { m_leftCell, m_rightCell }) {
        cell->setDelegate(weak);
        std::weak_ptr<JVHomeIndexDeviceSimpleCellView> weakCell = cell;
        cell->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, weakCell](UIGestureRecognizer&) {
            auto self = weak.lock();
            auto tile = weakCell.lock();
            if (self && tile)
                self->simpleCellTapAction(*tile);
        }));
    }
}

void JVHomeIndexDeviceSimpleCellContainerView::refreshWithData(const JVTSViewDataPtr& data)
{
    // Covers a view that was constructed directly and not through getComponentView; otherwise it
    // does nothing.
    wireActions();
    auto row = std::dynamic_pointer_cast<JVHomeDeviceContainerEntity>(data);
    if (!row)
        return;
    m_leftCellData = row->leftCellData;
    m_rightCellData = row->rightCellData;
    m_leftCell->refreshWithData(m_leftCellData);
    m_rightCell->refreshWithData(m_rightCellData);
    // A tile given null keeps its old drawing, so the right one has to be hidden when the row has
    // no second entity.
    m_rightCell->setHidden(!m_rightCellData);
}

void JVHomeIndexDeviceSimpleCellContainerView::simpleCellTapAction(JVHomeIndexDeviceSimpleCellView& cell)
{
    // Entity and delegate are taken before the animation starts, so a refresh with another row
    // meanwhile can't change which device is reported.
    auto data = cell.cellData();
    auto delegate = m_eventDelegate;
    jv_cardClickedAnimatedWithStart(cell, [data, delegate](UIView&) {
        if (auto callback = gridCallback(delegate))
            callback->deviceCellTapAction(data);
    }, nullptr);
}

void JVHomeIndexDeviceSimpleCellContainerView::simpleCellDidClickedQuickSwitch(JVHomeIndexDeviceSimpleCellView& cell)
{
    auto data = cell.cellData();
    if (auto callback = gridCallback(m_eventDelegate); callback && data)
        callback->deviceCell_quickSwitchAction(data, data->isOpen);
}

void JVHomeIndexDeviceSimpleCellContainerView::simpleCellDidClickedMoreControlButton(JVHomeIndexDeviceSimpleCellView& cell)
{
    auto data = cell.cellData();
    if (auto callback = gridCallback(m_eventDelegate); callback && data)
        callback->deviceCell_quickFoldAction(data, !data->showQuickControlView);
}

void JVHomeIndexDeviceSimpleCellContainerView::moreControlView_didClickedItem_atIndex(JVHomeDeviceQuickControlView&,
    const JVJXHomeQuickDataEntity& item, std::int64_t)
{
    // The control view doesn't say which tile it belongs to, so the entity's flag decides. The
    // left tile wins if both are open, and the right one is used without checking its flag; if it
    // is null, nothing is reported.
    auto data = m_leftCellData && m_leftCellData->showQuickControlView ? m_leftCellData : m_rightCellData;
    if (auto callback = gridCallback(m_eventDelegate); callback && data)
        callback->deviceCell_quickItemAction(data, item);
}

void JVHomeIndexDeviceSimpleCellContainerView::moreControlView_didLongPressItem_atIndex(JVHomeDeviceQuickControlView&,
    const JVJXHomeQuickDataEntity& item, std::int64_t)
{
    // Picks the tile by the same rule as a tap on an item, so both gestures on one item report the
    // same device.
    auto data = m_leftCellData && m_leftCellData->showQuickControlView ? m_leftCellData : m_rightCellData;
    if (auto callback = gridCallback(m_eventDelegate); callback && data)
        callback->deviceCell_quickItemLongPressAction(data, item);
}
