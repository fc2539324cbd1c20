#include "features/camera/cloud/views/JVCameraCloudEventView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCloudEventView);

JVCameraCloudEventView::JVCameraCloudEventView(const CGRect& frame)
    : UIView(frame)
{
    setUp();
}

void JVCameraCloudEventView::setUp()
{
    double w = JV_ScreenWidth();
    m_title = std::make_shared<UIView>();
    m_title->setHidden(true);
    auto dot = std::make_shared<UIView>(CGRect { 15, 24, 6, 6 });
    dot->setBackgroundColor(JV_HexColor(0xFF3B30));
    dot->layer()->setCornerRadius(3);
    auto title = std::make_shared<UILabel>(CGRect { 29, 17, w - 44, 20 });
    title->setText(jv_localized("ipc_live_page_cstorage_motion_detected"));
    title->setFont(UIFont::systemFontOfSize(14));
    title->setTextColor(UIColor::colorWithWhite(1, 0.8));
    m_title->addSubview(dot);
    m_title->addSubview(title);
    m_row = std::make_shared<JVCameraScrollPageView>();
    m_row->registerItemViewClass<JVCameraCloudEventCell>({ (w - 50) / 2, 150 });
    m_row->setItemSpace(10);
    m_expired = std::make_shared<UIView>();
    m_expired->setBackgroundColor(UIColor::colorWithHex(0x202020, 0.95));
    m_expired->setHidden(true);
    auto icon = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_cstorage_expiredIcon"));
    icon->setFrame({ 10, 22, 20, 20 });
    auto text = std::make_shared<UILabel>(CGRect { 40, 0, w - 51, 64 });
    text->setText(jv_localized("ipc_live_page_cstorage_expired_txt"));
    text->setFont(UIFont::systemFontOfSize(14));
    text->setTextColor(UIColor::whiteColor());
    text->setNumberOfLines(2);
    auto tap = std::make_shared<UIButton>(CGRect { 0, 0, w, 64 });
    // The banner lives inside this strip.
    tap->addTarget([this](UIControl&) { expiredViewTap(); }, UIControlEventTouchUpInside);
    m_expired->addSubview(icon);
    m_expired->addSubview(text);
    m_expired->addSubview(tap);
    m_stateView = std::make_shared<JVCloudStorageStateView>();
    m_stateView->setHidden(true);
    m_stateView->button()->addTarget([this](UIControl&) { touchAction(); }, UIControlEventTouchUpInside);
    addSubview(m_title);
    addSubview(m_row);
    addSubview(m_expired);
    addSubview(m_stateView);
    m_cover = std::make_shared<UIView>();
    m_cover->setBackgroundColor(UIColor::clearColor());
    addSubview(m_cover);
}

void JVCameraCloudEventView::touchAction()
{
    auto d = m_delegate.lock();
    if (!d)
        return;
    if (m_stateView->isOpen())
        d->gotoCloudVideoViewController();
    else
        d->gotoCloudServicePurchase();
}

void JVCameraCloudEventView::reloadData()
{
    m_row->setDelegate(sharedFromThis<JVCameraCloudEventView>());
    if (m_state != 5 && m_cover) {
        m_cover->removeFromSuperview();
        m_cover = nullptr;
    }
    auto d = m_delegate.lock();
    bool items = d && d->numberOfItems() != 0;
    bool days = d && d->numberOfCloudVideoItems() != 0;
    auto notOpened = [&] {
        m_stateView->setHidden(false);
        m_stateView->setIsOpen(false);
    };
    auto emptyLook = [&] {
        m_stateView->setHidden(false);
        m_stateView->setIsOpen(true);
        m_stateView->setIsEmpty(true);
    };
    auto showRow = [&] {
        m_stateView->setHidden(true);
        m_title->setHidden(false);
        m_row->setHidden(false);
    };
    if (m_state == 0) {
        notOpened();
        m_title->setHidden(true);
        m_row->setHidden(true);
    } else if (m_state == 1) {
        emptyLook();
    } else if (m_state == 2) {
        if (items)
            showRow();
        else
            emptyLook();
        m_row->reloadData();
    } else if (!days) {
        notOpened();
        m_title->setHidden(true);
        m_row->setHidden(true);
        m_expired->setHidden(true);
    } else if (!items) {
        emptyLook();
    } else {
        showRow();
        m_stateView->setIsOpen(false);
        if (!m_bannerShown) {
            // Shown once in the strip's life, then it fades.
            m_bannerShown = true;
            m_expired->setHidden(false);
            // Faded, it leaves the strip for good.
            std::weak_ptr<UIView> banner = m_expired;
            DispatchQueue::main()->after(kBannerSeconds, [banner] {
                auto view = banner.lock();
                if (!view)
                    return;
                UIView::animateWithDuration_animations_completion(kBannerFadeSeconds, [view] { view->setAlpha(0); },
                    [view](bool) {
                        view->setHidden(true);
                        view->removeFromSuperview();
                    });
            });
        }
        m_row->reloadData();
    }
    setNeedsLayout();
}

void JVCameraCloudEventView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_stateView->setFrame(b);
    if (m_cover)
        m_cover->setFrame(b);
    m_title->setFrame({ 0, 0, b.size.width, 55 });
    m_row->setFrame({ 15, 55, std::max(0.0, b.size.width - 30), 150 });
    m_expired->setFrame({ 0, b.size.height - 64, b.size.width, 64 });
}

std::int64_t JVCameraCloudEventView::numberOfItemsForScrollPageView(JVCameraScrollPageView&)
{
    auto d = m_delegate.lock();
    return d ? d->numberOfItems() : 0;
}

void JVCameraCloudEventView::scrollPageView_presentItemView_atIndex(JVCameraScrollPageView&, UIView& item, std::int64_t index)
{
    if (auto d = m_delegate.lock())
        if (auto cell = dynamic_cast<JVCameraCloudEventCell*>(&item))
            d->presentCell_atIndex(*cell, index);
}

void JVCameraCloudEventView::scrollPageView_didSelectedItemAtIndex(JVCameraScrollPageView&, std::int64_t index)
{
    if (auto d = m_delegate.lock())
        d->didSelectedItemAtIndex(index);
}

void JVCameraCloudEventView::scrollPageViewDidRefresh(JVCameraScrollPageView&)
{
    if (auto d = m_delegate.lock())
        d->didRefresh();
}

void JVCameraCloudEventView::expiredViewTap()
{
    if (auto d = m_delegate.lock())
        d->gotoCloudServicePurchase();
}
