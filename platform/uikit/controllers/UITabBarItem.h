#pragma once
// UITabBarItem: one tab's button content: title, image and selected
// image, a badge (text, colour), and title/image offsets. The tab bar
// shows the items of its controller's children and redraws a button when
// its item changes.
//
// Main thread only.

#include "platform/uikit/controllers/UIBarItem.h"
#include "platform/uikit/graphics/UIColor.h"

class UITabBarItem : public UIBarItem {
    JV_CLASS(UITabBarItem, UIBarItem)
public:
    UITabBarItem() = default;
    UITabBarItem(std::optional<std::string> title, UIImagePtr image, UIImagePtr selectedImage);

    UIImagePtr selectedImage() const { return m_selectedImage; }
    void setSelectedImage(UIImagePtr image);
    const std::optional<std::string>& badgeValue() const { return m_badgeValue; }
    // Null hides the badge; "" shows a dot.
    virtual void setBadgeValue(std::optional<std::string> value);
    UIColorPtr badgeColor() const { return m_badgeColor; }
    void setBadgeColor(UIColorPtr color);
    UIOffset titlePositionAdjustment() const { return m_titleOffset; }
    void setTitlePositionAdjustment(UIOffset offset);

    // What every item uses for a state where it sets nothing itself (the
    // appearance defaults of all tab bar items).
    static void setDefaultTitleTextAttributes(std::optional<NSTextAttributes> attributes, unsigned state);
    static std::optional<NSTextAttributes> defaultTitleTextAttributes(unsigned state);

private:
    UIImagePtr m_selectedImage;
    std::optional<std::string> m_badgeValue;
    UIColorPtr m_badgeColor;
    UIOffset m_titleOffset;
};
