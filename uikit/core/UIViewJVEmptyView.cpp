#include "uikit/core/UIViewJVEmptyView.h"

#include "platform/uikit/view/UIView.h"

namespace {

const char kEmptyViewKey = 0;

JVEmptyViewProtocol* hooks(const std::shared_ptr<UIView>& view) { return dynamic_cast<JVEmptyViewProtocol*>(view.get()); }

void finishShow(const std::shared_ptr<UIView>& empty)
{
    if (auto* h = hooks(empty)) {
        h->setIsShowing(true);
        h->jv_emptyViewDidShow();
    }
}

void finishHide(const std::shared_ptr<UIView>& empty)
{
    if (auto* h = hooks(empty)) {
        h->setIsShowing(false);
        h->jv_emptyViewDidHide();
    }
}

} // namespace

std::shared_ptr<UIView> jv_emptyView(const UIView& view)
{
    return view.attached<std::shared_ptr<UIView>>(&kEmptyViewKey).value_or(nullptr);
}

void setJv_emptyView(UIView& view, std::shared_ptr<UIView> emptyView)
{
    if (emptyView)
        view.setAttached(&kEmptyViewKey, std::move(emptyView));
    else
        view.removeAttached(&kEmptyViewKey);
}

void jv_showEmptyView(UIView& view, bool animated)
{
    auto empty = jv_emptyView(view);
    if (!empty)
        return;
    auto* h = hooks(empty);
    if (empty->superviewPointer() != &view) {
        empty->setAlpha(0);
        view.insertSubviewAtIndex(empty, 0);
        if (h)
            h->jv_emptyViewDidAddToSuperView();
    }
    if (h) {
        h->jv_emptyViewShouldLayout();
        h->jv_emptyViewWillShow();
    }
    if (animated && h && h->respondsToShowAnimation()) {
        std::weak_ptr<UIView> weak = empty;
        h->jv_emptyViewShowAnimation([weak](bool) {
            if (auto e = weak.lock())
                finishShow(e);
        });
        return;
    }
    empty->setAlpha(1);
    finishShow(empty);
}

void jv_hideEmptyView(UIView& view, bool animated)
{
    auto empty = jv_emptyView(view);
    if (!empty)
        return;
    auto* h = hooks(empty);
    if (h)
        h->jv_emptyViewWillHide();
    if (animated && h && h->respondsToHideAnimation()) {
        std::weak_ptr<UIView> weak = empty;
        h->jv_emptyViewHideAnimation([weak](bool) {
            if (auto e = weak.lock())
                finishHide(e);
        });
        return;
    }
    empty->setAlpha(0);
    finishHide(empty);
}
