#pragma once
// What every editing view on a robot map offers (JVRCTSweeperEditViewProtocol:
// the appointment pin, the zones and the walls) and what it tells the map's
// content view as the user edits it (JVRCTSweeperEditViewDelegate, each
// event optional). A view asks its delegate once, as it is set, which
// events it answers, and holds it weakly.
//
//   zone->setDelegate(content);                // content: a delegate
//   // a drag: sweeperEditViewDidBeginEditing, …Change…, …End…
//
// Thread-safety: main thread only.

#include <memory>

#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"

class UIView;

class JVRCTSweeperEditViewDelegate {
public:
    virtual ~JVRCTSweeperEditViewDelegate() = default;

    virtual bool respondsTo_sweeperEditViewDidBeginEditing() const { return false; }
    virtual void sweeperEditViewDidBeginEditing(UIView& view) { (void)view; }
    virtual bool respondsTo_sweeperEditViewDidChangeEditing() const { return false; }
    virtual void sweeperEditViewDidChangeEditing(UIView& view) { (void)view; }
    virtual bool respondsTo_sweeperEditViewDidEndEditing() const { return false; }
    virtual void sweeperEditViewDidEndEditing(UIView& view) { (void)view; }
    virtual bool respondsTo_sweeperEditViewDidClose() const { return false; }
    virtual void sweeperEditViewDidClose(UIView& view) { (void)view; }
    virtual bool respondsTo_sweeperEditViewDidShowEditingHandles() const { return false; }
    virtual void sweeperEditViewDidShowEditingHandles(UIView& view) { (void)view; }
    virtual bool respondsTo_sweeperEditViewDidHideEditingHandles() const { return false; }
    virtual void sweeperEditViewDidHideEditingHandles(UIView& view) { (void)view; }
    virtual bool respondsTo_sweeperEditViewDidLongPress() const { return false; }
    virtual void sweeperEditViewDidLongPress(UIView& view) { (void)view; }
};

class JVRCTSweeperEditViewProtocol {
public:
    virtual ~JVRCTSweeperEditViewProtocol() = default;

    virtual const JVRCTSweeperAreaInfo& areaInfo() const = 0;
    virtual void setAreaInfo(const JVRCTSweeperAreaInfo& info) = 0;
    // The pin has none of these.
    virtual void setViewUserEnabled(bool on) { (void)on; }
    virtual void hideEditingHandles() { }
    virtual void showEditingHandles() { }
    virtual void refresh() { }
};

// The delegate of one editing view, with what it answers, asked once.
class JVRCTSweeperEditViewDelegateLink {
public:
    void set(const std::shared_ptr<JVRCTSweeperEditViewDelegate>& delegate)
    {
        m_delegate = delegate;
        m_begin = delegate && delegate->respondsTo_sweeperEditViewDidBeginEditing();
        m_change = delegate && delegate->respondsTo_sweeperEditViewDidChangeEditing();
        m_end = delegate && delegate->respondsTo_sweeperEditViewDidEndEditing();
        m_close = delegate && delegate->respondsTo_sweeperEditViewDidClose();
        m_show = delegate && delegate->respondsTo_sweeperEditViewDidShowEditingHandles();
        m_hide = delegate && delegate->respondsTo_sweeperEditViewDidHideEditingHandles();
        m_longPress = delegate && delegate->respondsTo_sweeperEditViewDidLongPress();
    }
    std::shared_ptr<JVRCTSweeperEditViewDelegate> get() const { return m_delegate.lock(); }

    void didBeginEditing(UIView& view) const { call(m_begin, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidBeginEditing, view); }
    void didChangeEditing(UIView& view) const { call(m_change, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidChangeEditing, view); }
    void didEndEditing(UIView& view) const { call(m_end, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidEndEditing, view); }
    void didClose(UIView& view) const { call(m_close, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidClose, view); }
    void didShowEditingHandles(UIView& view) const
    {
        call(m_show, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidShowEditingHandles, view);
    }
    void didHideEditingHandles(UIView& view) const
    {
        call(m_hide, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidHideEditingHandles, view);
    }
    void didLongPress(UIView& view) const { call(m_longPress, &JVRCTSweeperEditViewDelegate::sweeperEditViewDidLongPress, view); }

private:
    void call(bool answers, void (JVRCTSweeperEditViewDelegate::*event)(UIView&), UIView& view) const
    {
        if (!answers)
            return;
        if (auto delegate = m_delegate.lock())
            ((*delegate).*event)(view);
    }

    std::weak_ptr<JVRCTSweeperEditViewDelegate> m_delegate;
    bool m_begin { false }, m_change { false }, m_end { false }, m_close { false }, m_show { false }, m_hide { false },
        m_longPress { false };
};
