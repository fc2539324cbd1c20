#pragma once
// An empty-state view slot on any view: a list shows its "nothing here"
// view behind its rows and hides it again, with or without animation.
//
//   setJv_emptyView(*tableView, emptyView);      // a UIView that is a JVEmptyViewProtocol
//   jv_showEmptyView(*tableView, true);          // inserted behind the rows once, faded in
//   jv_hideEmptyView(*tableView, false);         // alpha 0, stays a subview
//
// The slot holds the empty view strongly for the life of the view. Each
// hook is called only when the empty view answers it (the protocol's
// defaults do nothing, and the two animation hooks say they are not
// answered, so the slot falls back to setting alpha).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

class UIView;

class JVEmptyViewProtocol {
public:
    using Completion = std::function<void(bool finished)>;
    virtual ~JVEmptyViewProtocol() = default;

    virtual bool isShowing() const = 0;
    virtual void setIsShowing(bool showing) = 0;

    virtual void jv_emptyViewDidAddToSuperView() {}
    virtual void jv_emptyViewShouldLayout() {}
    virtual void jv_emptyViewWillShow() {}
    virtual void jv_emptyViewDidShow() {}
    virtual void jv_emptyViewWillHide() {}
    virtual void jv_emptyViewDidHide() {}
    // Animations: answer true from the responds query to be asked; call the
    // completion when the animation ends.
    virtual bool respondsToShowAnimation() const { return false; }
    virtual void jv_emptyViewShowAnimation(Completion completion) { (void)completion; }
    virtual bool respondsToHideAnimation() const { return false; }
    virtual void jv_emptyViewHideAnimation(Completion completion) { (void)completion; }
};

std::shared_ptr<UIView> jv_emptyView(const UIView& view);
// Null empties the slot (a shown empty view stays where it is).
void setJv_emptyView(UIView& view, std::shared_ptr<UIView> emptyView);
void jv_showEmptyView(UIView& view, bool animated);
void jv_hideEmptyView(UIView& view, bool animated);
