#pragma once
// JVActionTableViewCell: one row of the run card: what the action
// addresses (a device, a group or another scene) with its icon, what it
// does, and its progress at the right edge: a spinner while it runs, the
// delay pie while its delay has not passed, a success mark when done, an
// error mark with a short text when the device is offline (a mesh node
// the cloud does not see says its gateway is not linked) or did not answer.
//
//   auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVActionTableViewCell::kReuseIdentifier, ip);
//   cell->setRow(sheet->rows()[ip.row()], JVSceneRunSheet::kitDevices());
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "features/scene/run/JVSceneRunSheet.h"
#include "uikit/base/JXBaseTableViewCell.h"

class JVDelayActionAnimationView;
class UIActivityIndicatorView;
class UIImageView;
class UILabel;

class JVActionTableViewCell : public JXBaseTableViewCell {
    JV_CLASS(JVActionTableViewCell, JXBaseTableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "addSceneCell";
    static constexpr double kRowHeight = 72;

    JVActionTableViewCell();
    JVActionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    // Shows the row; every part is set anew, so a reused cell keeps nothing.
    void setRow(const JVSceneRunRow& row, const JVSceneRunSheet::DeviceLookup& devices);
    // "name:value" of the action's described points; the last entry wins.
    static std::string displayStringOf(const JarvoSmartSceneActionModel& action);
    // The text under the title: what the action does, after the delay text
    // when a delay comes before it.
    static std::string subtitleOf(const JVSceneRunRow& row);
    // The error text of an offline or silent row, "" for others.
    static std::string errorTextOf(const JVSceneRunRow& row, const JVSceneRunSheet::DeviceLookup& devices);

    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }
    const std::shared_ptr<UILabel>& titleLable() const { return m_title; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subtitle; }
    const std::shared_ptr<UILabel>& errorLabel() const { return m_error; }
    const std::shared_ptr<JVDelayActionAnimationView>& delayAnimationView() const { return m_delay; }
    const std::shared_ptr<UIImageView>& infoImageView() const { return m_info; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return m_indicator; }
    // The picture at the right edge: "success", "error" or "" (tests, pictures).
    const std::string& statusImageName() const { return m_statusImage; }

    void layoutSubviews() override;

private:
    void build();
    void showTarget(const JarvoSmartSceneActionModel& action);
    void showStillIcon(const char* name);
    void showStatus(const JVSceneRunRow& row, const JVSceneRunSheet::DeviceLookup& devices);

    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title, m_subtitle, m_error;
    std::shared_ptr<JVDelayActionAnimationView> m_delay;
    std::shared_ptr<UIImageView> m_info;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    std::string m_statusImage;
};
