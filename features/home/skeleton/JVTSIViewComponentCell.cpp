/*
 * Swaps the component view held in the cell's content view, and resizes the current one after the
 * base cell has laid itself out.
 */
#include "features/home/skeleton/JVTSIViewComponentCell.h"

JV_REGISTER_CLASS(JVTSIViewComponentCell);

JVTSIViewComponentCell::JVTSIViewComponentCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
}

void JVTSIViewComponentCell::addComponentView(std::shared_ptr<UIView> view)
{
    // The old view leaves the hierarchy first, or both would show; passing null just empties the
    // cell.
    if (m_componentView)
        m_componentView->removeFromSuperview();
    m_componentView = std::move(view);
    if (m_componentView)
        contentView()->addSubview(m_componentView);
}

void JVTSIViewComponentCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (m_componentView)
        m_componentView->setFrame(bounds());
}
