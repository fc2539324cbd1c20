/*
 * Lays a title row beside an optional right view and passes the row's value changes to the
 * m_pageDidChanged callback. The constructor sizes everything from the screen width;
 * layoutSubviews later refits the row and the right view to the actual bounds. The titles are held
 * both here and in the row, so updateTitles sets both.
 */
#include "modulekit/paging/JVTabPagingHoverView.h"

#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(JVTabPagingHoverView);

namespace {

constexpr std::uint32_t kLineColor = 0xE5E5E5;
constexpr double kLineInset = 20;

std::vector<std::string> orBlank(std::vector<std::string> titles)
{
    // One blank title keeps the row from being empty, so index 0 stays valid in segmentIndex.
    if (titles.empty())
        titles.push_back(" ");
    return titles;
}

} // namespace

JVTabPagingHoverView::JVTabPagingHoverView(std::vector<std::string> titles, std::shared_ptr<UIView> rightView,
    int segmentation)
    : UIView(CGRect::make(0, 0, UIScreen::mainScreen()->bounds().width(), kHeight))
    , m_titles(orBlank(std::move(titles)))
    , m_rightView(std::move(rightView))
    , m_segment(std::make_shared<JVTabPagingSegmentControl>())
    , m_segmentation(segmentation)
{
    if (m_rightView)
        addSubview(m_rightView);
    m_segment->setTitles(m_titles);
    // The right view must already have its width when passed in. At 60 points wide, it narrows the
    // row by 60 and shifts the stripe 30 to the right.
    double rightWidth = m_rightView ? m_rightView->bounds().width() : 0;
    m_segment->setIndicatorOffset(rightWidth / 2);
    m_segment->setFrame(CGRect::make(0, 0, bounds().width() - rightWidth, kHeight));
    addSubview(m_segment);
    if (m_segmentation != 0) {
        double line = 1 / UIScreen::mainScreen()->scale();
        m_lineView = std::make_shared<UIView>();
        m_lineView->setBackgroundColor(UIColor::colorWithHex(kLineColor));
        // The line sits at y 0 for segmentation 2, otherwise at 52. At a screen scale of 2 it is
        // 0.5 thick, and the view grows to 52.5.
        double top = m_segmentation == 2 ? m_segment->frame().minY() : m_segment->frame().maxY();
        m_lineView->setFrame(CGRect::make(kLineInset, top, bounds().width() - 2 * kLineInset, line));
        addSubview(m_lineView);
        setFrame(CGRect::make(0, 0, bounds().width(), kHeight + line));
    }
}

void JVTabPagingHoverView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (!m_wired) {
        m_wired = true;
        m_segment->addTarget([weak = weakFromThis<JVTabPagingHoverView>()](UIControl&) {
            auto self = weak.lock();
            if (self && self->m_pageDidChanged)
                self->m_pageDidChanged(self->m_segment->selectedSegmentIndex());
        }, UIControlEventValueChanged);
    }
    double rightWidth = 0;
    if (m_rightView) {
        rightWidth = m_rightView->bounds().width();
        m_rightView->setFrame(CGRect::make(bounds().width() - rightWidth, 0, rightWidth, bounds().height()));
    }
    m_segment->setFrame(CGRect::make(0, 0, bounds().width() - rightWidth, bounds().height()));
}

void JVTabPagingHoverView::updateTitles(std::vector<std::string> titles)
{
    m_titles = orBlank(std::move(titles));
    m_segment->setTitles(m_titles);
}

void JVTabPagingHoverView::segmentIndex(std::size_t index)
{
    // Selecting from code sends no value change, so the page callback does not run.
    if (index < m_titles.size())
        m_segment->setSelectedSegmentIndex(index, true);
}

void JVTabPagingHoverView::setHideLine(bool hidden)
{
    if (m_lineView)
        m_lineView->setHidden(hidden);
}

void JVTabPagingHoverView::setIndicatorColor(UIColorPtr color) { m_segment->setIndicatorColor(std::move(color)); }
