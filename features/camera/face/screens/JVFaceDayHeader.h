#pragma once
// JVFaceDayHeader: the day text above a day's sightings in a record grid.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionReusableView.h"

class JVFaceDayHeader : public UICollectionReusableView {
    JV_CLASS(JVFaceDayHeader, UICollectionReusableView)
public:
    static constexpr const char* kIdentifier = "JVAIFaceDetailCollectionHeaderView";

    explicit JVFaceDayHeader(const CGRect& frame = {});
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title;
};
