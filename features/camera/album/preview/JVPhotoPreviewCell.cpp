/*
 * Backs the pages of the photo pager: prepare() builds the page once and subscribes it to the
 * scroll notice, and the destructor ends that subscription through the kept token.
 */
#include "features/camera/album/preview/JVPhotoPreviewCell.h"

JVPhotoPreviewCell::JVPhotoPreviewCell() { setBackgroundColor(UIColor::blackColor()); }

JVPhotoPreviewCell::~JVPhotoPreviewCell()
{
    if (m_token)
        NSNotificationCenter::defaultCenter().removeObserver(m_token);
}

void JVPhotoPreviewCell::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    configSubviews();
    // Weak, because a strong capture would let the subscription keep the page alive, and only the
    // destructor ends it.
    std::weak_ptr<JVPhotoPreviewCell> weak = weakFromThis<JVPhotoPreviewCell>();
    m_token = NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVPhotoPreviewCell>(),
        kPhotoPreviewCollectionViewDidScroll, [weak](const NSNotification&) {
            if (auto cell = weak.lock())
                cell->photoPreviewCollectionViewDidScroll();
        });
}
