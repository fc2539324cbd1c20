/*
 * Shows a card of guide pages the user swipes through, with dots and a close button that appears
 * on the last page. make stores the pages and then runs setup, which builds one item view per
 * entry; showInView puts a cover and the card on a host. When scrolling ends, settle writes the
 * page index into m_control, and skipBtnClicked reads it back to decide whether the guide may
 * close. Closing by the button removes the views and runs the stored completion once.
 */
#include "features/pairing/guide/JVANewerGuideView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "features/pairing/model/JVPairingText.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVANewerGuideItemView);
JV_REGISTER_CLASS(JVANewerGuideView);

namespace {

// n points of a 375-point-wide design on this screen.
double unit(double n) { return JV_ScreenWidth() * n / 375; }

} // namespace

JVANewerGuideItemView::JVANewerGuideItemView()
{
    m_imgView = std::make_shared<UIImageView>();
    m_imgView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_imgView->setAccessibilityIdentifier("activator_guide_picture");
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold));
    m_titleLabel->setTextColor(JV_HexColor(0xFFFFFF));
    // No line limit here: layoutSubviews caps the title's height instead, while the description
    // below is cut to four lines with an ellipsis.
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_desLabel = std::make_shared<UILabel>();
    m_desLabel->setFont(UIFont::systemFontOfSize(15));
    m_desLabel->setTextColor(JV_HexColor(0x22242C));
    m_desLabel->setNumberOfLines(4);
    m_desLabel->setTextAlignment(NSTextAlignment::Center);
    m_desLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    addSubview(m_imgView);
    addSubview(m_titleLabel);
    addSubview(m_desLabel);
}

void JVANewerGuideItemView::setModel(const JVActivatorLeadModel& model)
{
    m_model = model;
    // No placeholder: a page without a picture shows the white card.
    jv_setImageWithURL(m_imgView, model.iconUrl);
    m_titleLabel->setText(model.title);
    // Trimmed lines without the empty ones, a line and a half and more apart.
    m_desLabel->setAttributedText(jv_pairingText(model.desText, UIFont::systemFontOfSize(15), 1));
    // The label frames depend on the text's measured height, so new text needs a new layout.
    setNeedsLayout();
}

void JVANewerGuideItemView::layoutSubviews()
{
    UIView::layoutSubviews();
    double width = bounds().size.width;
    m_imgView->setFrame(CGRect::make(0, 0, width, unit(258)));
    double textWidth = unit(275);
    // Centres the text column: on a 375-point screen a 315-point page leaves 20 points on each
    // side of 275.
    double x = (width - textWidth) / 2;
    auto title = m_titleLabel->sizeThatFits(CGSizeMake(textWidth, unit(258)));
    // The title lies over the picture and may not pass its lower edge: on a 375-point screen it
    // starts at 57 and gets at most 258 - 57 = 201 points, clear of the description at 267.
    m_titleLabel->setFrame(CGRect::make(x, unit(57), textWidth, std::min(title.height, unit(258) - unit(57))));
    auto des = m_desLabel->sizeThatFits(CGSizeMake(textWidth, bounds().size.height));
    m_desLabel->setFrame(CGRect::make(x, unit(258) + unit(9), textWidth, des.height));
}

std::shared_ptr<JVANewerGuideView> JVANewerGuideView::make(std::vector<JVActivatorLeadModel> pages)
{
    auto guide = std::make_shared<JVANewerGuideView>();
    guide->m_dataArr = std::move(pages);
    // Kept out of the constructor because setup needs a weak pointer to the guide, which exists
    // only once a shared pointer owns it. The pages must be stored first, since setup reads them.
    guide->setup();
    return guide;
}

CGSize JVANewerGuideView::cardSize(double screenWidth)
{
    // The height matches layoutSubviews at a 375-point width: 77 above the pages, 424 of pages, a
    // gap of 43 and the 34-point button make 578.
    return CGSizeMake(screenWidth * 315 / 375, screenWidth * 578 / 375);
}

void JVANewerGuideView::setup()
{
    setBackgroundColor(UIColor::clearColor());
    setAccessibilityIdentifier("activator_guide");
    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_scrollView->layer()->setCornerRadius(unit(8));
    m_scrollView->setClipsToBounds(true);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAccessibilityIdentifier("activator_guide_pages");
    m_scrollView->setDelegate(weakFromThis<JVANewerGuideView>());
    m_skipBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_skipBtn->setImage(UIImage::imageNamed("Activator.bundle/activator_guide_cancle"), UIControlStateNormal);
    m_skipBtn->setAccessibilityIdentifier("activator_guide_close");
    m_skipBtn->setAccessibilityLabel(jv_localized("cancel"));
    setJv_hitExtend(*m_skipBtn, { 10, 10, 10, 10 });
    // A single page is already the last one and no scroll will reveal the button, so it shows at
    // once. With more pages it waits for settle; with none it stays hidden.
    m_skipBtn->setHidden(m_dataArr.size() != 1);
    // The guide owns the button and the button owns this block, so a strong pointer would keep
    // both alive for good.
    std::weak_ptr<JVANewerGuideView> weak = weakFromThis<JVANewerGuideView>();
    m_skipBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->skipBtnClicked();
    }, UIControlEventTouchUpInside);
    m_control = std::make_shared<UIPageControl>();
    m_control->setPageIndicatorTintColor(JV_HexAlphaColor(0x000000, 0.2));
    m_control->setCurrentPageIndicatorTintColor(JV_HexColor(0xFF5A28));
    m_control->setNumberOfPages(int(m_dataArr.size()));
    m_control->setCurrentPage(0);
    m_control->setAccessibilityIdentifier("activator_guide_dots");
    addSubview(m_scrollView);
    addSubview(m_skipBtn);
    addSubview(m_control);
    for (const auto& entry : m_dataArr) {
        auto page = std::make_shared<JVANewerGuideItemView>();
        page->setModel(entry);
        m_scrollView->addSubview(page);
        m_pages.push_back(page);
    }
    // Takes every touch around the card and does nothing with it.
    m_bgCover = std::make_shared<UIControl>();
    m_bgCover->setBackgroundColor(JV_HexAlphaColor(0x333333, 0.7));
    m_bgCover->setAccessibilityIdentifier("activator_guide_cover");
}

void JVANewerGuideView::layoutSubviews()
{
    UIView::layoutSubviews();
    double width = unit(315);
    double height = unit(424);
    m_scrollView->setFrame(CGRect::make(0, unit(77), width, height));
    // Pages stand side by side, each exactly one scroll width wide, which paging relies on: at 315
    // points the third starts at 630.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setFrame(CGRect::make(width * double(i), 0, width, height));
    // The zero content height leaves nothing to scroll vertically.
    m_scrollView->setContentSize(CGSizeMake(width * double(m_pages.size()), 0));
    double bottom = unit(77) + height;
    m_skipBtn->setFrame(CGRect::make((width - unit(34)) / 2, bottom + unit(43), unit(34), unit(34)));
    // The dots lie over the pages, near their lower edge: on a 375-point screen at 501 - 19 - 10 =
    // 472.
    m_control->setFrame(CGRect::make(0, bottom - unit(19) - 10, width, 10));
}

void JVANewerGuideView::showInView(const std::shared_ptr<UIView>& host, std::function<void()> completion)
{
    // A call while the guide is shown is ignored together with its completion.
    // dismissFromSuperview leaves the flag set, so the same guide does not show again after it.
    if (m_isShow || !host)
        return;
    m_bgCover->setFrame(JV_ScreenBounds());
    // The cover goes in before the guide and so lies beneath it: the card gets its touches and the
    // cover takes those around it.
    host->addSubview(m_bgCover);
    host->addSubview(sharedFromThis<JVANewerGuideView>());
    auto size = cardSize(JV_ScreenWidth());
    auto hostBounds = host->bounds();
    // Centred in the host: a 375 by 812 host puts the 315 by 578 card at 30, 117.
    setFrame(CGRect::make((hostBounds.size.width - size.width) / 2, (hostBounds.size.height - size.height) / 2,
        size.width, size.height));
    m_isShow = true;
    m_block = std::move(completion);
    setNeedsLayout();
}

void JVANewerGuideView::dismissFromSuperview()
{
    // Takes the views away without running the completion; that is left to skipBtnClicked.
    if (!m_isShow || !superview())
        return;
    m_bgCover->removeFromSuperview();
    removeFromSuperview();
}

void JVANewerGuideView::skipBtnClicked()
{
    // With three pages only index 2 passes, so a tap cannot end the guide early.
    if (m_dataArr.empty() || m_control->currentPage() != int(m_dataArr.size()) - 1)
        return;
    // Runs once: a second tap finds the guide gone and no block.
    if (!m_isShow || !superview())
        return;
    // The host may hold the last lasting reference to the guide; on a tap, the pointer locked in
    // the button's block keeps it alive until the completion has run.
    dismissFromSuperview();
    // The member is emptied before the call, so a completion that comes back into the guide finds
    // nothing to run again.
    if (auto block = std::exchange(m_block, nullptr))
        block();
}

void JVANewerGuideView::settle(UIScrollView& scrollView)
{
    double width = scrollView.bounds().size.width;
    // Before the first layout the width is zero, and the division below would have no meaning.
    if (width <= 0)
        return;
    // Rounds to the nearest page: at a width of 315 an offset of 470 gives 627.5 / 315, page 1,
    // and 480 gives 637.5 / 315, page 2.
    int index = int(std::floor((scrollView.contentOffset().x + width * 0.5) / width));
    // Bouncing past either end stays on the first or last page. The inner max keeps the upper
    // bound at 0 for an empty guide, since clamp needs its bounds in order.
    index = std::clamp(index, 0, std::max(0, int(m_dataArr.size()) - 1));
    m_control->setCurrentPage(index);
    // Swiping back from the last page hides the button again.
    m_skipBtn->setHidden(index != int(m_dataArr.size()) - 1);
}

// Ends a user's swipe; the callback below covers scrolls animated from code, which do not
// decelerate.
void JVANewerGuideView::scrollViewDidEndDecelerating(UIScrollView& scrollView) { settle(scrollView); }

void JVANewerGuideView::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) { settle(scrollView); }
