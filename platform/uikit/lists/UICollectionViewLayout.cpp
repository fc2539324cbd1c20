/*
 * Marks the layout stale and, if a view is attached, schedules its layout pass.
 */
#include "platform/uikit/lists/UICollectionViewLayout.h"

#include "platform/uikit/lists/UICollectionView.h"

JV_REGISTER_CLASS(UICollectionViewLayout);

void UICollectionViewLayout::invalidateLayout()
{
    m_valid = false;
    if (m_collectionView)
        m_collectionView->setNeedsLayout();
}
