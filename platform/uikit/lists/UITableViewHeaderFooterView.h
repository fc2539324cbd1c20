#pragma once
// UITableViewHeaderFooterView: the view above or below a section of a
// table. A table makes one with the section's title when its delegate gives
// no view of its own; screens subclass it (or register a class) for their
// own headers. Reused by identifier like cells.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class UILabel;

class UITableViewHeaderFooterView : public UIView {
    JV_CLASS(UITableViewHeaderFooterView, UIView)
public:
    UITableViewHeaderFooterView();
    explicit UITableViewHeaderFooterView(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    virtual void prepareForReuse() {}

    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UIView> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Grouped tables show titles in small grey capitals at the bottom.
    void setGroupedAppearance(bool grouped);

    void layoutSubviews() override;

private:
    void build();

    std::string m_reuseIdentifier;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<UIView> m_backgroundView;
    bool m_grouped { false };
};
