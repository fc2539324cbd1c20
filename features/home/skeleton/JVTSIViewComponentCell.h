#pragma once
// A component table's cell: it holds the one component view made for it
// (kept across reuse) and, at every layout, gives that view its own bounds,
// so a row that grows or shrinks in a batch of updates resizes its view.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class JVTSIViewComponentCell : public UITableViewCell {
    JV_CLASS(JVTSIViewComponentCell, UITableViewCell)
public:
    // No selection highlight, clear background.
    explicit JVTSIViewComponentCell(const std::string& reuseIdentifier = "");

    void addComponentView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& getComponentView() const { return m_componentView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_componentView;
};
