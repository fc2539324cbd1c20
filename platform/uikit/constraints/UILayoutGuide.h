#pragma once
// A rectangle that takes part in layout without being a view: spacers,
// and the safe area every view offers (safeAreaLayoutGuide), which the
// layout keeps inset from the view by its safe-area insets.

#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/constraints/LayoutItem.h"
#include "platform/uikit/geometry/CGRect.h"

class UILayoutGuide : public NSObject, public LayoutItem {
    JV_CLASS(UILayoutGuide, NSObject)
public:
    UILayoutGuide();

    UIView* owningView() const { return m_owner; }
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string id) { m_identifier = std::move(id); }
    // In the owning view's coordinates, as of the last layout pass.
    CGRect layoutFrame() const;
    bool isSafeAreaGuide() const { return m_safeArea; }

    UIView* layoutOwnerView() const override { return m_owner; }
    std::shared_ptr<LayoutItem> layoutItemPtr() override { return sharedFromThis<UILayoutGuide>(); }
    std::string layoutItemName() const override;

private:
    friend class UIView;
    UIView* m_owner { nullptr };
    bool m_safeArea { false };
    std::string m_identifier;
};
