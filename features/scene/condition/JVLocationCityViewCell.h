#pragma once
// JVLocationCityViewCell: the city list's first row, the city found where
// the phone is (or a word that it is being, or could not be, found), with
// the location mark and a button to locate again.
//
//   cell->setItem(city.city);
//   cell->setReloadBlock([weak] { if (auto s = weak.lock()) s->relocate(); });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

class JVLocationCityViewCell : public UITableViewCell {
    JV_CLASS(JVLocationCityViewCell, UITableViewCell)
public:
    static constexpr const char* kLocationIcon = "DURezadIviverirArovudeVir.bundle/jv_debug_location_icon";

    JVLocationCityViewCell();
    void setItem(const std::string& name);
    void setReloadBlock(std::function<void()> block);
    void reloadButtonClicked();
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& locationIcon() const { return m_locationIcon; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UIButton>& relocateButton() const { return m_relocateButton; }

private:
    std::shared_ptr<UIImageView> m_locationIcon;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_relocateButton;
    std::function<void()> m_reloadBlock;
    bool m_wired { false };
};
