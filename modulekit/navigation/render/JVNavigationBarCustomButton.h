#pragma once
// JVNavigationBarCustomButton: the button the bar shows for a declared
// JVNavigationBarItem: its titles, images, tints and backgrounds per
// control state, its insets, size, alpha and decoration view.
//
//   auto button = JVNavigationBarCustomButton::buttonWithBarItem(item);  // null for an empty item
//   button->setHighlighted(true);   // shows the select look and tint
//
// The tint follows the state: the disable tint while disabled, the select
// tint while exactly selected or highlighted, the normal tint otherwise.
// Main thread only.

#include <cstdint>
#include <memory>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/controls/UIButton.h"

// The accessibility traits the kit hands out, as the platform numbers them.
enum JVAccessibilityTrait : std::uint64_t {
    JVAccessibilityTraitNone = 0,
    JVAccessibilityTraitButton = 1 << 0,
    JVAccessibilityTraitImage = 1 << 2,
    JVAccessibilityTraitStaticText = 1 << 6,
    JVAccessibilityTraitHeader = 1 << 16,
};

class JVNavigationBarCustomButton : public UIButton {
    JV_CLASS(JVNavigationBarCustomButton, UIButton)
public:
    JVNavigationBarCustomButton() = default;

    // Null when the item has no custom view, no title and no image in any look.
    static std::shared_ptr<JVNavigationBarCustomButton> buttonWithBarItem(const JVNavigationBarItemPtr& item);

    const JVNavigationBarItemPtr& barItem() const { return m_barItem; }
    void setBarItem(JVNavigationBarItemPtr item) { m_barItem = std::move(item); }

    // The platform view has no traits of its own; the button keeps them.
    std::uint64_t accessibilityTraits() const { return m_traits; }
    void setAccessibilityTraits(std::uint64_t traits) { m_traits = traits; }
    bool isAccessibilityElement() const { return m_accessibilityElement; }
    void setIsAccessibilityElement(bool v) { m_accessibilityElement = v; }

    // A button that takes no touches (a centre title) still passes them on
    // to the controls decorating it, even where they stand out of it.
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;

private:
    void refreshTintColor();

    JVNavigationBarItemPtr m_barItem;
    std::uint64_t m_traits { JVAccessibilityTraitNone };
    bool m_accessibilityElement { true };
};
