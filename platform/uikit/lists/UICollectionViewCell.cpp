/*
 * Keeps a cell's content view and its two optional backgrounds stacked and sized. The plain
 * background sits at the bottom and the content view above it, with the selected background
 * slipped in between only while the cell is selected or highlighted. The state setters and the
 * selected background's setter all end in updateBackground, which alone attaches that view.
 */
#include "platform/uikit/lists/UICollectionViewCell.h"

JV_REGISTER_CLASS(UICollectionViewCell);

UICollectionViewCell::UICollectionViewCell() { build(); }

UICollectionViewCell::UICollectionViewCell(const CGRect& frame) : UICollectionReusableView(frame) { build(); }

void UICollectionViewCell::build()
{
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    m_contentView = std::make_shared<UIView>(bounds());
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view)
{
    // The old view leaves first, so replacing it never stacks two. Passing null just removes it.
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubviewAtIndex(m_backgroundView, 0);
    setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    updateBackground();
}

void UICollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    updateBackground();
}

void UICollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateBackground();
}

void UICollectionViewCell::updateBackground()
{
    if (!m_selectedBackgroundView)
        return;
    if (m_selected || m_highlighted) {
        // The parent check avoids inserting again when both flags turn on in turn.
        if (m_selectedBackgroundView->superviewPointer() != this)
            insertSubview_belowSubview(m_selectedBackgroundView, m_contentView.get());
        m_selectedBackgroundView->setFrame(bounds());
    } else {
        m_selectedBackgroundView->removeFromSuperview();
    }
}

void UICollectionViewCell::prepareForReuse()
{
    // Both go through the virtual setters, so subclass overrides run too.
    setSelected(false);
    setHighlighted(false);
}

void UICollectionViewCell::layoutSubviews()
{
    m_contentView->setFrame(bounds());
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    if (m_selectedBackgroundView && m_selectedBackgroundView->superviewPointer() == this)
        m_selectedBackgroundView->setFrame(bounds());
}
