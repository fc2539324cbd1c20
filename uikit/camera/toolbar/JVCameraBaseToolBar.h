#pragma once
// A row of camera tool bar buttons made from items. The page enables,
// hides or spins each button by index (zero-based; an index outside the
// row does nothing). Buttons are never removed: after a shorter item list
// the buttons past its end keep their items. Subclasses lay the row out.

#include <memory>
#include <vector>

#include "platform/uikit/view/UIView.h"
#include "uikit/camera/toolbar/JVCameraToolBarButton.h"

class JVCameraBaseToolBar : public UIView {
    JV_CLASS(JVCameraBaseToolBar, UIView)
public:
    explicit JVCameraBaseToolBar(const CGRect& frame = {});

    const std::vector<std::shared_ptr<JVCameraToolBarButtonItem>>& items() const { return m_items; }
    virtual void setItems(std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> items);
    template<class Target, class Fn>
    std::shared_ptr<JVCameraToolBarButtonItem> addItemWithImage(UIImagePtr image, const std::shared_ptr<Target>& target, Fn fn)
    {
        auto item = JVCameraToolBarButtonItem::itemWithImage(std::move(image), target, fn);
        auto items = m_items;
        items.push_back(item);
        setItems(std::move(items));
        return item;
    }
    // An index at or past the end appends; a negative one is ignored.
    void setItem_atIndex(std::shared_ptr<JVCameraToolBarButtonItem> item, long index);
    virtual void enableButton_atIndex(bool enabled, long index);
    void hideButton_atIndex(bool hidden, long index);
    virtual void enableAllButton(bool enabled);
    void startLoadingAtIndex(long index);
    void stopLoadingAtIndex(long index);
    // A copy.
    std::vector<std::shared_ptr<JVCameraToolBarButton>> itemButtons() const { return m_buttons; }

protected:
    std::shared_ptr<JVCameraToolBarButton> buttonAt(long index) const;
    std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> m_items;
    std::vector<std::shared_ptr<JVCameraToolBarButton>> m_buttons;

private:
    void rebuildButtons();
};
