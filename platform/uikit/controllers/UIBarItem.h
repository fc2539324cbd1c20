#pragma once
// UIBarItem: what bar button items and tab bar items share: a title, an
// image, text attributes per control state, insets and an enabled flag.
// The bar that shows an item listens for its changes and rebuilds the
// item's view; an item shown in no bar just stores its values.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSAttributedString.h"

struct UIOffset {
    CGFloat horizontal { 0 };
    CGFloat vertical { 0 };
    bool operator==(const UIOffset&) const = default;
};

inline UIOffset UIOffsetMake(CGFloat horizontal, CGFloat vertical) { return { horizontal, vertical }; }

class UIBarItem : public NSObject {
    JV_CLASS(UIBarItem, NSObject)
public:
    const std::optional<std::string>& title() const { return m_title; }
    virtual void setTitle(std::optional<std::string> title);
    UIImagePtr image() const { return m_image; }
    virtual void setImage(UIImagePtr image);
    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    UIEdgeInsets imageInsets() const { return m_imageInsets; }
    void setImageInsets(UIEdgeInsets insets);
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier);

    // Per control state (UIControlStateNormal, ...Selected, ...); a state
    // without its own attributes uses the normal ones.
    void setTitleTextAttributes(std::optional<NSTextAttributes> attributes, unsigned state);
    std::optional<NSTextAttributes> titleTextAttributesForState(unsigned state) const;

    // The bar showing the item hears of every change here.
    using ChangeObserver = std::function<void()>;
    void setChangeObserver(ChangeObserver observer) { m_observer = std::move(observer); }

protected:
    void changed() const
    {
        if (m_observer)
            m_observer();
    }

private:
    std::optional<std::string> m_title;
    UIImagePtr m_image;
    std::map<unsigned, NSTextAttributes> m_attributes;
    UIEdgeInsets m_imageInsets;
    std::string m_accessibilityIdentifier;
    ChangeObserver m_observer;
    int m_tag { 0 };
    bool m_enabled { true };
};
