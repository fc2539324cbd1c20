#pragma once
// JarvoSmartCameraOptionPicker: one enumerated point chosen on the option
// page: the values' texts with the current one marked, a tap writing the
// value (the option page shows the indicator and any failure, and stays
// open after one), and the option page closed when the camera reports it.
//
//   JarvoSmartCameraOptionPicker::push<Page>(*this, { title, range, texts, "188" },
//       [](Page& p, const Value& reported) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/uikit/controllers/UINavigationController.h"

namespace JarvoSmartCameraOptionPicker {

struct Options {
    std::string title;
    std::vector<std::string> values;
    std::vector<std::string> texts;
    // The point's id, or its code when `byCode`.
    std::string point;
    bool byCode { false };
    // Tapping the current option writes nothing and leaves the page open.
    bool skipCurrent { false };
};

template<class Page> void push(Page& page, Options o, std::function<void(Page&, const Value& reported)> done)
{
    auto manager = page.dpManager();
    std::string current = jv_string(o.byCode ? manager->valueForDPCode(o.point) : manager->valueForDP(o.point)).value_or("");
    std::optional<std::size_t> selected;
    for (std::size_t i = 0; i < o.values.size() && !selected; ++i)
        if (o.values[i] == current)
            selected = i;
    auto picker = std::make_shared<JarvoSmartSelectorViewController>();
    picker->setDevId(page.devId());
    picker->setNavTitle(o.title);
    picker->setOptionArray(o.texts);
    picker->setSelectedIndex(selected);
    std::weak_ptr<Page> weak = page.template weakFromThis<Page>();
    picker->setCompleteBlock([weak, o, selected, done](JarvoSmartSelectorViewController& selector, std::size_t index) {
        auto self = weak.lock();
        if (!self || index >= o.values.size() || (o.skipCurrent && selected == index))
            return;
        std::weak_ptr<JarvoSmartSelectorViewController> weakSelector = selector.weakFromThis<JarvoSmartSelectorViewController>();
        auto finished = [weakSelector, done](Page& p, const Value& reported) {
            if (done)
                done(p, reported);
            if (p.tableView())
                p.tableView()->reloadData();
            if (auto s = weakSelector.lock(); s && s->navigationController())
                s->navigationController()->popViewControllerAnimated(true);
        };
        if (o.byCode)
            JarvoSmartCameraPageWrite::writeCode<Page>(*self, Value(o.values[index]), o.point, finished, nullptr, &selector);
        else
            JarvoSmartCameraPageWrite::write<Page>(*self, Value(o.values[index]), o.point, finished, nullptr, &selector);
    });
    if (auto nav = page.navigationController())
        nav->pushViewController(picker, true);
}

} // namespace JarvoSmartCameraOptionPicker
