#pragma once
// JVAHeaderSectionBaseView: the base of the pairing pages' section
// headers. A header class is found in a table under its own name; when the
// table has none free, a new one is made under that name:
//
//   auto header = JVAHeaderSectionBaseView::sectionHeaderViewWithTableView<MyHeader>(table);
//
// A subclass gives `static std::shared_ptr<MyHeader> initWithReuseIdentifier(std::string)`,
// which builds it whole (its taps may hold it weakly).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"

class JVAHeaderSectionBaseView : public UITableViewHeaderFooterView {
    JV_CLASS(JVAHeaderSectionBaseView, UITableViewHeaderFooterView)
public:
    JVAHeaderSectionBaseView();
    explicit JVAHeaderSectionBaseView(std::string reuseIdentifier);

    // The reuse identifier of a header class: its own name.
    template<class Header = JVAHeaderSectionBaseView> static const char* identifier() { return Header::kClassName; }

    template<class Header>
    static std::shared_ptr<Header> sectionHeaderViewWithTableView(UITableView& tableView)
    {
        if (auto reused = std::dynamic_pointer_cast<Header>(tableView.dequeueReusableHeaderFooterViewWithIdentifier(identifier<Header>())))
            return reused;
        return Header::initWithReuseIdentifier(identifier<Header>());
    }
};
