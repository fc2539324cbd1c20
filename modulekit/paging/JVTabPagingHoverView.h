#pragma once
// JVTabPagingHoverView: a ready-made hover view for the paging container: a
// row of segment titles (JVTabPagingSegmentControl), an optional view at
// its right end, and an optional hairline below (segmentation 1) or above
// (segmentation 2) the titles.
//
//   auto hover = std::make_shared<JVTabPagingHoverView>(titles, addButton, 1);
//   hover->setPageDidChanged([weak](std::size_t i) { ... jumpToItemWithIndex ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <string>
#include <vector>

#include "modulekit/paging/JVTabPagingSegmentControl.h"

class JVTabPagingHoverView : public UIView {
    JV_CLASS(JVTabPagingHoverView, UIView)
public:
    static constexpr double kHeight = 52;

    // No titles show one blank segment.
    explicit JVTabPagingHoverView(std::vector<std::string> titles = {}, std::shared_ptr<UIView> rightView = nullptr,
        int segmentation = 0);

    const std::vector<std::string>& titles() const { return m_titles; }
    void updateTitles(std::vector<std::string> titles);
    // Out of range is ignored.
    void segmentIndex(std::size_t index);
    void setHideLine(bool hidden);
    std::shared_ptr<UIView> lineView() const { return m_lineView; }
    void setIndicatorColor(UIColorPtr color);
    void setPageDidChanged(std::function<void(std::size_t index)> callback) { m_pageDidChanged = std::move(callback); }
    std::shared_ptr<JVTabPagingSegmentControl> segmentControl() const { return m_segment; }

    void layoutSubviews() override;

private:
    std::vector<std::string> m_titles;
    std::shared_ptr<UIView> m_rightView;
    std::shared_ptr<JVTabPagingSegmentControl> m_segment;
    std::shared_ptr<UIView> m_lineView;
    int m_segmentation { 0 };
    std::function<void(std::size_t)> m_pageDidChanged;
    // The title row reports to this view once it is owned (first layout).
    bool m_wired { false };
};
