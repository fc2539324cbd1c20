/*
 * Keeps a row of buttons matched to a list of items by position. Changes to the list go through
 * setItems(), which reuses the buttons it has, creates those it lacks and asks for a new layout.
 * The per-button calls all look their button up through buttonAt().
 */
#include "uikit/camera/toolbar/JVCameraBaseToolBar.h"

#include "uikit/core/JVUIKitFunctions.h"

JVCameraBaseToolBar::JVCameraBaseToolBar(const CGRect& frame) : UIView(frame) { }

void JVCameraBaseToolBar::setItems(std::vector<std::shared_ptr<JVCameraToolBarButtonItem>> items)
{
    m_items = std::move(items);
    rebuildButtons();
}

void JVCameraBaseToolBar::rebuildButtons()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i < m_buttons.size()) {
            m_buttons[i]->setItem(m_items[i]);
            continue;
        }
        auto button = std::make_shared<JVCameraToolBarButton>(CGRect {}, m_items[i]);
        button->setBackgroundImage(UIImage::imageWithColor(UIColor::colorWithWhite(0, 0.1)), UIControlStateHighlighted);
        m_buttons.push_back(button);
        addSubview(button);
        button->setItem(m_items[i]);
    }
    setNeedsLayout();
}

void JVCameraBaseToolBar::setItem_atIndex(std::shared_ptr<JVCameraToolBarButtonItem> item, long index)
{
    if (index < 0 || !item)
        return;
    // Edits a copy and passes it to the virtual setItems(), so a subclass that overrides it sees
    // single changes too. With three items, index 7 appends at position 3.
    auto items = m_items;
    if (std::size_t(index) >= items.size())
        items.push_back(std::move(item));
    else
        items[std::size_t(index)] = std::move(item);
    setItems(std::move(items));
}

std::shared_ptr<JVCameraToolBarButton> JVCameraBaseToolBar::buttonAt(long index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. The
    // bound is the button count, which can exceed the item count.
    return index >= 0 && std::size_t(index) < m_buttons.size() ? m_buttons[std::size_t(index)] : nullptr;
}

void JVCameraBaseToolBar::enableButton_atIndex(bool enabled, long index)
{
    if (auto b = buttonAt(index))
        b->setEnabled(enabled);
}

void JVCameraBaseToolBar::hideButton_atIndex(bool hidden, long index)
{
    if (auto b = buttonAt(index))
        b->setHidden(hidden);
}

void JVCameraBaseToolBar::enableAllButton(bool enabled)
{
    for (auto& b : m_buttons)
        b->setEnabled(enabled);
}

void JVCameraBaseToolBar::startLoadingAtIndex(long index)
{
    if (auto b = buttonAt(index))
        b->startLoading();
}

void JVCameraBaseToolBar::stopLoadingAtIndex(long index)
{
    if (auto b = buttonAt(index))
        b->stopLoading();
}
