/*
 * Carries a layout element's state over to its view.
 */
#include "platform/uikit/lists/UICollectionReusableView.h"

#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"

JV_REGISTER_CLASS(UICollectionReusableView);

void UICollectionReusableView::applyLayoutAttributes(const UICollectionViewLayoutAttributes& attributes)
{
    // An equal frame is skipped, so setFrame runs just for a real difference.
    if (frame() != attributes.frame)
        setFrame(attributes.frame);
    setAlpha(attributes.alpha);
    setHidden(attributes.hidden);
}
