/*
 * Wraps each kind of page in a collection view cell. The constructor builds the page empty and
 * puts it in the content view, so the page exists before a model or callback arrives and stays the
 * same object when the cell gets another model. setModel then feeds the page, and layoutSubviews
 * sizes it after the base class has laid out the content view whose bounds it reads.
 */
#include "features/panel/actiondialog/JVSmartActionDialogPageCells.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogSwitchCollectionViewCell);
JV_REGISTER_CLASS(JVSmartActionDialogSingleCell);
JV_REGISTER_CLASS(JVSmartActionDialogNumberSliderCell);
JV_REGISTER_CLASS(JVSmartActionDialogTimerCell);

JVSmartActionDialogSwitchCollectionViewCell::JVSmartActionDialogSwitchCollectionViewCell()
    : m_switchView(JVSmartActionDialogSwitchView::make())
{
    contentView()->addSubview(m_switchView);
}

void JVSmartActionDialogSwitchCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    m_switchView->setFrame(contentView()->bounds());
}

void JVSmartActionDialogSwitchCollectionViewCell::setModel(const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model)
{
    m_model = model;
    m_switchView->setModel(model);
}

JVSmartActionDialogSingleCell::JVSmartActionDialogSingleCell()
    : m_tableView(JVSmartActionDialogSelectorTableView::selectorTableViewWithActions({}))
{
    contentView()->addSubview(m_tableView);
}

void JVSmartActionDialogSingleCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    m_tableView->setFrame(contentView()->bounds());
}

// Null leaves the earlier options and mark in the table.
void JVSmartActionDialogSingleCell::setModel(const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model)
{
    m_model = model;
    if (!model)
        return;
    // The options go in first, because the index refers to the new list.
    m_tableView->setActions(model->dialogOptions());
    m_tableView->setSelectIndex(model->originalSelectIndex());
}

JVSmartActionDialogNumberSliderCell::JVSmartActionDialogNumberSliderCell()
    : m_view(JVSmartActionDialogNumericSliderView::sliderViewWithModel(nullptr))
{
    contentView()->addSubview(m_view);
}

void JVSmartActionDialogNumberSliderCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double h = JV_ScreenAdaptionLength(90);
    // Centres a band of fixed height: if 90 adapts to 90, a cell 300 tall puts it at y 105.
    m_view->setFrame(CGRect::make(0, (b.size.height - h) / 2, b.size.width, h));
}

// The cell's own reference is weak, but the page keeps the model alive. Setting it does not bring
// up the bubble; that takes a later showTips.
void JVSmartActionDialogNumberSliderCell::setModel(const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model)
{
    m_model = model;
    m_view->setModel(model);
}

JVSmartActionDialogTimerCell::JVSmartActionDialogTimerCell()
    : m_timerView(JVSmartActionDialogTimerView::timerViewWithModel(nullptr))
{
    contentView()->addSubview(m_timerView);
}

void JVSmartActionDialogTimerCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double top = JV_ScreenAdaptionLength(42);
    // The std::max covers a cell shorter than the top margin, such as one not yet sized, which
    // would otherwise get a negative height.
    m_timerView->setFrame(CGRect::make(0, top, b.size.width, std::max(0.0, b.size.height - top)));
}

void JVSmartActionDialogTimerCell::setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model)
{
    m_model = model;
    m_timerView->setModel(model);
}
