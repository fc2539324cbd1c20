#pragma once
// JVCameraToastView: the camera pages' one icon-and-text toast. Showing it
// takes it from wherever it was, fades it in over 0.1 s and hides it 2 s
// later (platform clock); a new toast within those 2 s replaces it and
// starts the 2 s again.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class NSTimer;

class JVCameraToastView : public UIView {
    JV_CLASS(JVCameraToastView, UIView)
public:
    JVCameraToastView();
    static std::shared_ptr<JVCameraToastView> sharedToastView();

    static void showWarning_inView(const std::string& text, const std::shared_ptr<UIView>& view);
    static void showError_inView(const std::string& text, const std::shared_ptr<UIView>& view);
    static void showSuccess_inView(const std::string& text, const std::shared_ptr<UIView>& view);
    static void showError_inView_inPoint(const std::string& text, const std::shared_ptr<UIView>& view, CGPoint point);
    static void showSuccess_inView_inPoint(const std::string& text, const std::shared_ptr<UIView>& view, CGPoint point);

    // 86 to 108 wide plus 12; the text's height under the icon plus margins.
    void updateFrameWithText(const std::string& text);
    void showInView(const std::shared_ptr<UIView>& view);
    void showInView_inPoint(const std::shared_ptr<UIView>& view, CGPoint point);
    void hide();

    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> textLabel() const { return m_textLabel; }

    void layoutSubviews() override;

private:
    static void present(const char* icon, const std::string& text, const std::shared_ptr<UIView>& view, const CGPoint* point);

    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<NSTimer> m_hideTimer;
};
