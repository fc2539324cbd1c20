#pragma once
// JVTransitonContext: the matching of one shared-element transition. It
// keeps every visible view of the source and of the destination in tree
// order and indexes those that carry a transition identifier; when an
// identifier repeats on one side the later view wins.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"

class UIView;

class JVTransitonContext : public NSObject {
    JV_CLASS(JVTransitonContext, NSObject)
public:
    using Views = std::vector<std::shared_ptr<UIView>>;
    using ViewsById = std::map<std::string, std::shared_ptr<UIView>>;

    JVTransitonContext() = default;
    // `container` is the overlay in which the snapshots fly.
    explicit JVTransitonContext(std::shared_ptr<UIView> container) : m_container(std::move(container)) {}

    void configureFromViews_toViews(Views fromViews, Views toViews);

    const std::shared_ptr<UIView>& container() const { return m_container; }
    const Views& fromViews() const { return m_fromViews; }
    const Views& toViews() const { return m_toViews; }
    const ViewsById& fromViewsHeroId() const { return m_fromViewsHeroId; }
    const ViewsById& toViewsHeroId() const { return m_toViewsHeroId; }
    Views& snapShotViews() { return m_snapShotViews; }

private:
    std::shared_ptr<UIView> m_container;
    Views m_fromViews;
    Views m_toViews;
    ViewsById m_fromViewsHeroId;
    ViewsById m_toViewsHeroId;
    Views m_snapShotViews;
};
