#pragma once
// JVADeviceFailureAlertView: the content of the failure alert a flow shows
// when its search ran out: the failure picture above the title, as tall
// as both need at the given width.
//
//   auto content = JVADeviceFailureAlertView::failureViewWithFrame(frame, "", title);
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVADeviceFailureAlertView : public UIView {
    JV_CLASS(JVADeviceFailureAlertView, UIView)
public:
    static constexpr const char* kDefaultIcon = "Activator.bundle/jv_adddevice_failure";

    // An empty icon name means the default failure picture.
    static std::shared_ptr<JVADeviceFailureAlertView> failureViewWithFrame(const CGRect& frame, const std::string& iconName,
        const std::string& title);
    explicit JVADeviceFailureAlertView(const CGRect& frame = CGRect::zero(), std::string iconName = kDefaultIcon, std::string title = {});

    const std::string& iconName() const { return m_iconName; }
    const std::string& title() const { return m_title; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

private:
    void setupUI();

    std::string m_iconName;
    std::string m_title;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_titleLabel;
};
