#pragma once
// JVPhotoPreviewCell: the base of the album pager's pages: black, built
// once by configSubviews() when made, a tap block the pager sets, and the
// pager's scroll notice ("photoPreviewCollectionViewDidScroll") handed to
// photoPreviewCollectionViewDidScroll() while the page lives.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

inline constexpr const char* kPhotoPreviewCollectionViewDidScroll = "photoPreviewCollectionViewDidScroll";

class JVPhotoPreviewCell : public UICollectionViewCell {
    JV_CLASS(JVPhotoPreviewCell, UICollectionViewCell)
public:
    JVPhotoPreviewCell();
    ~JVPhotoPreviewCell() override;

    std::function<void()> singleTapGestureBlock;

    virtual void configSubviews() { }
    virtual void photoPreviewCollectionViewDidScroll() { }
    // Builds the page and starts listening; the pager calls it once the
    // page is held by a shared pointer.
    void prepare();

private:
    bool m_prepared { false };
    NSNotificationCenter::Token m_token { 0 };
};
