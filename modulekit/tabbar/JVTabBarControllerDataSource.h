#pragma once
// Where a JVTabBarController takes its tabs from: the items, the start tab
// and the title text attributes. The tab service (JVModuleTabManager) is
// the data source of the app's bar.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/text/NSAttributedString.h"

class JVTabItemAttribute;

class JVTabBarControllerDataSource {
public:
    using Items = std::vector<std::shared_ptr<JVTabItemAttribute>>;

    virtual ~JVTabBarControllerDataSource() = default;

    // nullopt: nothing is built, the tabs stay as they are.
    virtual std::optional<Items> jv_tabItemAttributes() const = 0;
    virtual std::size_t jv_defaultTabIndex() const = 0;
    // State 0 (normal) or 4 (selected); nullopt: the bar's own attributes.
    virtual std::optional<NSTextAttributes> jv_tabItemTitleTextAttributesForState(unsigned state)
    {
        (void)state;
        return std::nullopt;
    }
};
