#pragma once
// JVCameraCloudEventView: the live page's cloud-event strip: a title row,
// a paged row of the day's event pictures (with a "more" item after nine),
// the service cover and, for an expired plan with events, a banner that
// fades 6 s after it first shows (the platform clock) and never comes
// back. Until the first reload in any state but a failed check (5), a
// clear cover takes the strip's touches.
//
//   strip->setServiceState(state);   // JarvoSmartCameraCloudState
//   strip->reloadData();
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/cloud/views/JVCameraCloudEventCell.h"
#include "features/camera/cloud/views/JVCameraScrollPageView.h"
#include "features/camera/cloud/views/JVCloudStorageStateView.h"

class JVCameraCloudEventViewDelegate {
public:
    virtual ~JVCameraCloudEventViewDelegate() = default;
    virtual std::int64_t numberOfItems() = 0;
    virtual std::int64_t numberOfCloudVideoItems() = 0;
    virtual void presentCell_atIndex(JVCameraCloudEventCell&, std::int64_t) { }
    virtual void didSelectedItemAtIndex(std::int64_t) { }
    virtual void gotoCloudServicePurchase() { }
    virtual void gotoCloudVideoViewController() { }
    virtual void didRefresh() { }
};

class JVCameraCloudEventView : public UIView, public JVCameraScrollPageViewDelegate {
    JV_CLASS(JVCameraCloudEventView, UIView)
public:
    static constexpr double kBannerSeconds = 6;
    static constexpr double kBannerFadeSeconds = 0.3;
    explicit JVCameraCloudEventView(const CGRect& frame = {});

    void setDelegate(std::weak_ptr<JVCameraCloudEventViewDelegate> d) { m_delegate = std::move(d); }
    std::uint64_t serviceState() const { return m_state; }
    void setServiceState(std::uint64_t state) { m_state = state; }
    void reloadData();
    // The cover's button: the recordings when open, else the purchase.
    void touchAction();
    // The expired banner's tap: the purchase.
    void expiredViewTap();

    const std::shared_ptr<JVCloudStorageStateView>& stateView() const { return m_stateView; }
    const std::shared_ptr<UIView>& titleView() const { return m_title; }
    const std::shared_ptr<JVCameraScrollPageView>& eventScrollView() const { return m_row; }
    const std::shared_ptr<UIView>& noDataCoverView() const { return m_cover; }
    const std::shared_ptr<UIView>& expiredView() const { return m_expired; }

    void layoutSubviews() override;
    std::int64_t numberOfItemsForScrollPageView(JVCameraScrollPageView&) override;
    void scrollPageView_presentItemView_atIndex(JVCameraScrollPageView&, UIView& item, std::int64_t index) override;
    void scrollPageView_didSelectedItemAtIndex(JVCameraScrollPageView&, std::int64_t index) override;
    void scrollPageViewDidRefresh(JVCameraScrollPageView&) override;

private:
    void setUp();

    std::weak_ptr<JVCameraCloudEventViewDelegate> m_delegate;
    std::uint64_t m_state { ~std::uint64_t(0) };
    bool m_bannerShown { false };
    std::shared_ptr<JVCloudStorageStateView> m_stateView;
    std::shared_ptr<UIView> m_title;
    std::shared_ptr<JVCameraScrollPageView> m_row;
    std::shared_ptr<UIView> m_cover;
    std::shared_ptr<UIView> m_expired;
};
