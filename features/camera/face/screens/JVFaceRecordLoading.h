#pragma once
// The loading side of the record pages: one page asked for under the
// loading HUD, the list's refresh controls ended as the answer says, an
// error shown, and the load-more footer set after a page.
//
//   jvFaceRequestPage(view(), m_table, [p](auto ok, auto fail) { p->requestRecordWithOffset(o, 30, ok, fail); },
//       [weak](const Value& answer) { if (auto s = weak.lock()) s->handleData(answer); });
//
// Thread-safety: main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "features/camera/face/JVAIFaceService.h"
#include "platform/uikit/scroll/UIScrollView.h"

using JVFacePageRequest = std::function<void(JVAIFaceService::Result, JVAIFaceService::Failure)>;

// Ends the pull-to-refresh animation, and the load-more one with `footerToo`.
void jvFaceEndRefreshing(UIScrollView& list, bool footerToo);
// More pages may follow a full page; a shorter one is the last.
void jvFaceFooterAfterPage(UIScrollView& list, bool morePages);
// `handle` gets a successful answer; both blocks do nothing once the view or list is gone.
void jvFaceRequestPage(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIScrollView>& list,
    const JVFacePageRequest& request, std::function<void(const Value&)> handle);
// Edit mode keeps the list as it is: a pull or a load-more then only ends
// its animation. True when the load may go on.
bool jvFaceMayReload(UIScrollView& list, bool editing);
bool jvFaceMayLoadMore(UIScrollView& list, bool editing);

// The page of `pageSize` records at `offset` from the presenter; `page`
// hears the answer through `handle` while it lives.
template<class Page, class Presenter>
void jvFaceRequestRecords(const std::shared_ptr<Page>& page, void (Page::*handle)(const Value&),
    const std::shared_ptr<Presenter>& presenter, std::uint64_t offset, std::uint64_t pageSize,
    const std::shared_ptr<UIScrollView>& list)
{
    if (!presenter)
        return;
    std::weak_ptr<Page> weak = page;
    jvFaceRequestPage(page->view(), list,
        [presenter, offset, pageSize](JVAIFaceService::Result ok, JVAIFaceService::Failure fail) {
            presenter->requestRecordWithOffset(offset, pageSize, std::move(ok), std::move(fail));
        },
        [weak, handle](const Value& answer) {
            if (auto self = weak.lock())
                ((*self).*handle)(answer);
        });
}
