#pragma once
// JVAddDeviceResultHeaderSectionView: one device on a pairing result list:
// its picture from the cloud (a plain grey square until it arrives) with a
// badge (added or not), its name with the rename pencil, and the line under
// it (added, the reason, or for a device another account holds the reason,
// "could not be added" and the feedback link). A list title ("Added
// devices" or the failures' title) can stand above it.
//
//   auto header = JVAddDeviceResultHeaderSectionView::make();
//   header->setResultModel(result);
//   header->showSuccessOrFailureTips(true, true);
//   header->setOnRename([] { ... });      // a tap on the name or the pencil
//   header->setOnFeedback([] { ... });    // a tap on the line under it
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <string>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIView.h"

class UIButton;
class UIImageView;
class UILabel;

class JVAddDeviceResultHeaderSectionView : public UIView {
    JV_CLASS(JVAddDeviceResultHeaderSectionView, UIView)
public:
    // Made whole: its taps hold it weakly.
    static std::shared_ptr<JVAddDeviceResultHeaderSectionView> make();

    void setResultModel(const JVAddDeviceResultModel& model);
    const JVAddDeviceResultModel& resultModel() const { return m_model; }
    // The title above this device: hidden unless `show`; the added
    // devices' title when `success`, else the failures'.
    void showSuccessOrFailureTips(bool show, bool success);
    void updateContent(const std::string& name);
    void setOnRename(std::function<void()> rename) { m_onRename = std::move(rename); }
    void setOnFeedback(std::function<void()> feedback) { m_onFeedback = std::move(feedback); }

    // The line under the name, styled as drawn.
    static NSAttributedString resultText(const JVAddDeviceResultModel& model);
    // The badge's picture name.
    static std::string badgeName(const JVAddDeviceResultModel& model);
    // Renamable: an added device (no reason to show).
    static bool renamable(const JVAddDeviceResultModel& model);

    // The height the header takes at a width.
    double heightForWidth(double width) const;
    void layoutSubviews() override;

private:
    void setupUI();
    void addClickEvent();
    void renameHandle();

    JVAddDeviceResultModel m_model;
    bool m_showTitle { false };
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UIImageView> m_statusView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_desLabel;
    std::shared_ptr<UIButton> m_renameView;
    std::shared_ptr<UIButton> m_errorAction;
    std::function<void()> m_onRename;
    std::function<void()> m_onFeedback;
};
