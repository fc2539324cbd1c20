/*
 * Runs one page request from the loading HUD to its answer and sets the list's refresh controls to
 * match. jvFaceRequestPage ends the header on either outcome; the footer is ended here only on
 * failure. The two "may" checks come before a request and end the pulled control's animation when
 * edit mode refuses the load.
 */
#include "features/camera/face/screens/JVFaceRecordLoading.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshHeader.h"

void jvFaceEndRefreshing(UIScrollView& list, bool footerToo)
{
    if (auto header = jv_refreshHeader(list))
        header->endRefreshing();
    if (footerToo)
        if (auto footer = jv_refreshFooter(list))
            footer->endRefreshing();
}

void jvFaceFooterAfterPage(UIScrollView& list, bool morePages)
{
    auto footer = jv_refreshFooter(list);
    if (!footer)
        return;
    // The reset is needed because a footer that once reached the end keeps that state, even after
    // a reload. With pages of 30, an answer of 30 resets it and one of 12 closes it.
    if (morePages)
        footer->resetNoMoreData();
    else
        footer->endRefreshingWithNoMoreData();
}

void jvFaceRequestPage(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIScrollView>& list,
    const JVFacePageRequest& request, std::function<void(const Value&)> handle)
{
    JXProgressUtils::showMessag(jv_localized("loading"), view);
    // Weak references keep a pending request from holding a closed page's views alive.
    std::weak_ptr<UIView> weakView = view;
    std::weak_ptr<UIScrollView> weakList = list;
    request(
        [weakView, weakList, handle](const Value& answer) {
            auto v = weakView.lock();
            auto l = weakList.lock();
            if (!v || !l)
                return;
            // The footer stays untouched on success, since its next state depends on the page
            // size, which only the handler learns.
            jvFaceEndRefreshing(*l, false);
            JVProgressHUD::hideAllHUDFor(v);
            handle(answer);
        },
        [weakView, weakList](const NSError& error) {
            auto v = weakView.lock();
            auto l = weakList.lock();
            if (!v || !l)
                return;
            jvFaceEndRefreshing(*l, true);
            JVProgressHUD::hideAllHUDFor(v);
            JXProgressUtils::showError(error);
        });
}

bool jvFaceMayReload(UIScrollView& list, bool editing)
{
    if (editing)
        jvFaceEndRefreshing(list, false);
    return !editing;
}

bool jvFaceMayLoadMore(UIScrollView& list, bool editing)
{
    if (editing)
        if (auto footer = jv_refreshFooter(list))
            footer->endRefreshing();
    return !editing;
}
