#pragma once
// JVAddDeviceResultHeaderSectionView: one device on a pairing result list:
// its picture from the cloud (a plain grey square until it arrives) with a
// badge (added or not), its name with the rename pencil, and the line under
// it (added, the reason, or for a device another account holds the reason,
// "could not be added" and the feedback link). A list title ("Added
// devices" or the failures' title) can stand above it. A table's section
// header, reused by the table under its class name:
//
//   auto header = JVAHeaderSectionBaseView::sectionHeaderViewWithTableView<JVAddDeviceResultHeaderSectionView>(table);
//   header->setResultModel(result);
//   header->showSuccessOrFailureTips(true, true);
//   header->setDelegate(weakSelf);   // rename taps, the line's feedback tap
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "features/pairing/model/JVPairingModels.h"
#include "features/pairing/result/JVAHeaderSectionBaseView.h"
#include "platform/uikit/text/NSAttributedString.h"

class UIButton;
class UIImageView;
class UILabel;

class JVAddDeviceResultHeaderSectionView;

// What a header's taps ask of the list; each call is optional.
class JVAddDeviceResultHeaderSectionViewDelegate {
public:
    virtual ~JVAddDeviceResultHeaderSectionViewDelegate() = default;
    // A tap on the name or the pencil of a device that can be renamed.
    virtual void modifyDeviceNameInView(JVAddDeviceResultHeaderSectionView&) {}
    // A tap on the line under the name.
    virtual void gotoFeedbackVC_resultModel(JVAddDeviceResultHeaderSectionView&, const JVAddDeviceResultModel&) {}
};

class JVAddDeviceResultHeaderSectionView : public JVAHeaderSectionBaseView {
    JV_CLASS(JVAddDeviceResultHeaderSectionView, JVAHeaderSectionBaseView)
public:
    explicit JVAddDeviceResultHeaderSectionView(std::string reuseIdentifier);
    // Made whole: its taps hold it weakly.
    static std::shared_ptr<JVAddDeviceResultHeaderSectionView> initWithReuseIdentifier(std::string reuseIdentifier);
    static std::shared_ptr<JVAddDeviceResultHeaderSectionView> make() { return initWithReuseIdentifier(identifier<JVAddDeviceResultHeaderSectionView>()); }

    void setResultModel(const JVAddDeviceResultModel& model);
    const JVAddDeviceResultModel& resultModel() const { return m_model; }
    // The title above this device: hidden unless `show`; the added
    // devices' title when `success`, else the failures'.
    void showSuccessOrFailureTips(bool show, bool success);
    void updateContent(const std::string& name);
    void setDelegate(std::weak_ptr<JVAddDeviceResultHeaderSectionViewDelegate> delegate) { m_delegate = std::move(delegate); }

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
    std::weak_ptr<JVAddDeviceResultHeaderSectionViewDelegate> m_delegate;
};
