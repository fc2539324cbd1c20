#pragma once
// JVQRCodeTipsView: the guide that covers the scanner when the user has
// refused the camera: how to allow it in the system Settings, four steps
// with their icons, and a button that opens the app's page there.
// It starts transparent; show() and hide() fade it over 0.2 s.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;
class UILabel;

class JVQRCodeTipsView : public UIView {
    JV_CLASS(JVQRCodeTipsView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kFade = 0.2;

    JVQRCodeTipsView() = default;
    explicit JVQRCodeTipsView(const CGRect& frame);
    void setup();
    void show();
    void hide();
    // Hides the guide and opens the app's page in the system Settings.
    void gotoSetting();

    // Step 4: the text of "camera_permissions_access" with the app's name
    // put in place of its placeholder (the text is never used as a
    // format), less its first character.
    static std::string accessStepText(const std::string& localized, const std::string& appName);

    // The words of step 0 to 3.
    std::shared_ptr<UILabel> stepLabel(int index) const;
    std::shared_ptr<UIButton> button() const { return m_button; }

private:
    std::shared_ptr<UILabel> addStep(const std::string& number, const std::string& text, const std::string& icon, double top,
        double height);

    std::vector<std::shared_ptr<UILabel>> m_steps;
    std::shared_ptr<UIButton> m_button;
};
