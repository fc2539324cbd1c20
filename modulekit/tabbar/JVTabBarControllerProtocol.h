#pragma once
// What the tab service needs of a tab bar controller beyond the platform's
// UITabBarController. A class named under "tabBar" in config_modules.json
// derives from both; JVTabBarController is the standard one.

#include <cstddef>
#include <memory>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class JVTabBarControllerDataSource;
class JVTabBarControllerDelegate;
class JVTabBarCustomButton;
class UIView;

class JVTabBarControllerProtocol {
public:
    static constexpr const char* kProtocolName = "JVTabBarControllerProtocol";

    virtual ~JVTabBarControllerProtocol() = default;

    // Both held weakly.
    virtual std::shared_ptr<JVTabBarControllerDelegate> jv_delegate() const = 0;
    virtual void setJv_delegate(std::weak_ptr<JVTabBarControllerDelegate> delegate) = 0;
    virtual std::shared_ptr<JVTabBarControllerDataSource> jv_dataSource() const = 0;
    virtual void setJv_dataSource(std::weak_ptr<JVTabBarControllerDataSource> dataSource) = 0;

    // Rebuilds the tabs from the data source once the bar has been shown.
    virtual void reloadData() = 0;
    // Null out of range or when the tab has none.
    virtual std::shared_ptr<UIView> systemTabButtonAtIndex(std::size_t index) const = 0;
    virtual std::shared_ptr<JVTabBarCustomButton> customTabButtonAtIndex(std::size_t index) const = 0;

    virtual void setTabSeparatorImage(UIImagePtr image) = 0;
    virtual void setTabBackgroundColor(UIColorPtr color) = 0;
    virtual void setTabBackgroundImage(UIImagePtr image) = 0;
};
