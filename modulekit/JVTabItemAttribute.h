#pragma once
// JVTabItemAttribute: one tab as a tab module declares it. Modules fill it
// in registModuleTabItems(); the tab service stamps the module class and an
// accessibility identifier, the tab bar controller stamps the position.
//
//   auto item = std::make_shared<JVTabItemAttribute>();
//   item->setItemTitle(jv_localized("tab_home"));
//   item->setViewController(homeController);
//   item->setDefaultSelected(true);
//
// Thread-safety: main thread only, like the tab bar it describes.

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"

class UIColor;
class UIImage;
class UIView;
class UIViewController;
class JVTabBarCustomButton;

// "No position": every operation that takes a tab index treats it as out
// of range.
inline constexpr std::size_t kJVTabIndexNotFound = std::numeric_limits<std::size_t>::max();

class JVTabItemAttribute : public NSObject {
    JV_CLASS(JVTabItemAttribute, NSObject)
public:
    struct Offset {
        double horizontal { 0 };
        double vertical { 0 };
        bool operator==(const Offset&) const = default;
    };

    const std::shared_ptr<UIViewController>& viewController() const { return m_viewController; }
    void setViewController(std::shared_ptr<UIViewController> controller) { m_viewController = std::move(controller); }
    bool defaultSelected() const { return m_defaultSelected; }
    void setDefaultSelected(bool selected) { m_defaultSelected = selected; }
    const std::string& itemTitle() const { return m_itemTitle; }
    void setItemTitle(std::string title) { m_itemTitle = std::move(title); }
    const std::shared_ptr<UIImage>& normalImage() const { return m_normalImage; }
    void setNormalImage(std::shared_ptr<UIImage> image) { m_normalImage = std::move(image); }
    const std::shared_ptr<UIImage>& selectedImage() const { return m_selectedImage; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { m_selectedImage = std::move(image); }
    // nullopt: no badge.
    const std::optional<std::string>& badgeValue() const { return m_badgeValue; }
    void setBadgeValue(std::optional<std::string> badge) { m_badgeValue = std::move(badge); }
    const std::shared_ptr<UIColor>& badgeColor() const { return m_badgeColor; }
    void setBadgeColor(std::shared_ptr<UIColor> color) { m_badgeColor = std::move(color); }
    const Value& badgeTextAttribute() const { return m_badgeTextAttribute; }
    void setBadgeTextAttribute(Value attributes) { m_badgeTextAttribute = std::move(attributes); }
    // Tells apart several items of one module; nullopt: no tag.
    const std::optional<std::string>& tag() const { return m_tag; }
    void setTag(std::optional<std::string> tag) { m_tag = std::move(tag); }
    const std::shared_ptr<JVTabBarCustomButton>& customButton() const { return m_customButton; }
    void setCustomButton(std::shared_ptr<JVTabBarCustomButton> button) { m_customButton = std::move(button); }
    const std::shared_ptr<UIView>& customBadgeView() const { return m_customBadgeView; }
    void setCustomBadgeView(std::shared_ptr<UIView> view) { m_customBadgeView = std::move(view); }
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) { m_accessibilityIdentifier = std::move(identifier); }
    const Offset& titleOffset() const { return m_titleOffset; }
    void setTitleOffset(Offset offset) { m_titleOffset = offset; }
    const UIEdgeInsets& imageInsets() const { return m_imageInsets; }
    void setImageInsets(UIEdgeInsets insets) { m_imageInsets = insets; }

    // Stamped by the tab service.
    const std::string& moduleClass() const { return m_moduleImplCls; }
    void setI_moduleImplCls(std::string cls) { m_moduleImplCls = std::move(cls); }
    // Stamped by the tab bar controller.
    std::size_t tabIndex() const { return m_index; }
    void setI_index(std::size_t index) { m_index = index; }

private:
    std::shared_ptr<UIViewController> m_viewController;
    bool m_defaultSelected { false };
    std::string m_itemTitle;
    std::shared_ptr<UIImage> m_normalImage;
    std::shared_ptr<UIImage> m_selectedImage;
    std::optional<std::string> m_badgeValue;
    std::shared_ptr<UIColor> m_badgeColor;
    Value m_badgeTextAttribute;
    std::optional<std::string> m_tag;
    std::shared_ptr<JVTabBarCustomButton> m_customButton;
    std::shared_ptr<UIView> m_customBadgeView;
    std::string m_accessibilityIdentifier;
    std::string m_moduleImplCls;
    std::size_t m_index { kJVTabIndexNotFound };
    Offset m_titleOffset;
    UIEdgeInsets m_imageInsets;
};
