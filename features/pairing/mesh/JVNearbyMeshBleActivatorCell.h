#pragma once
// JVNearbyMeshBleActivatorCell: one row of the mesh activation card: the
// node's icon and name, its status mark (added, retry, help) or a small
// spinner while it is being retried, and a button over the mark that
// retries a retryable node or opens help for one that failed for good.
//
// The name of an added node is its cloud name; a failed one without a
// name reads "jv_ble_device". The button works for statuses 2 and 3
// whatever the card says; the mark is dimmed while another node runs.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVNearbyMeshBleActivatorCell;

class JVNearbyMeshBleActivatorCellDelegate {
public:
    virtual ~JVNearbyMeshBleActivatorCellDelegate() = default;
    virtual void buttonRetry_withIndex(const JVActivatorDeviceModelPtr& entry, long row) = 0;
    virtual void cancleAction() = 0;
};

class JVNearbyMeshBleActivatorCell : public UITableViewCell {
    JV_CLASS(JVNearbyMeshBleActivatorCell, UITableViewCell)
public:
    static constexpr double kRowHeight = 72;
    // The card's table reuses its rows under this identifier.
    static constexpr const char* kReuseIdentifier = "cell";

    JVNearbyMeshBleActivatorCell();
    JVNearbyMeshBleActivatorCell(UITableViewCellStyle style, std::string reuseIdentifier);
    void setDelegate(std::weak_ptr<JVNearbyMeshBleActivatorCellDelegate> delegate) { m_delegate = std::move(delegate); }
    void setButtonEnable(bool enable) { m_buttonEnable = enable; }
    void setIsAnimationPlay(bool play) { m_isAnimationPlay = play; }
    void setDeviceModel_withIndex(const JVActivatorDeviceModelPtr& entry, long row);

    // What the row shows (tests read it).
    std::string title() const { return m_titleLabel->text(); }
    UIImagePtr statusImage() const { return m_warningView->image(); }
    bool isStatusVisible() const { return !m_warningView->isHidden(); }
    double statusAlpha() const { return m_warningView->alpha(); }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    bool isSpinning() const { return !m_spinner->isHidden() && m_spinner->isAnimationPlaying(); }
    bool isButtonEnabled() const { return m_button->isEnabled(); }
    const std::shared_ptr<UIButton>& button() const { return m_button; }
    void layoutSubviews() override;

    // The button's action: help for status 3, else a retry.
    void tapButton();

private:
    void build();

    std::weak_ptr<JVNearbyMeshBleActivatorCellDelegate> m_delegate;
    bool m_buttonEnable { false };
    bool m_isAnimationPlay { false };
    JVActivatorDeviceModelPtr m_entry;
    long m_row { -1 };
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_warningView;
    std::shared_ptr<LOTAnimationView> m_spinner;
    std::shared_ptr<UIButton> m_button;
};
