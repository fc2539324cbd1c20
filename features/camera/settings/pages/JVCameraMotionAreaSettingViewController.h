#pragma once
// JVCameraMotionAreaSettingViewController: the part of the camera's picture
// in which motion raises an alarm. A landscape still with the crop area on
// it, placed at the stored region; Save writes the area as whole
// percentages of the picture and closes once the camera reports it.
//
//   auto page = JVCameraMotionAreaSettingViewController::initWithImage(still);
//   page->setDpManager(detectPage->dpManager());
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/detect/JarvoSmartCameraMotionRegion.h"
#include "platform/uikit/graphics/UIImage.h"

class TKImageView;
class UIButton;

class JVCameraMotionAreaSettingViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JVCameraMotionAreaSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kRegionDp = "169";
    static std::shared_ptr<JVCameraMotionAreaSettingViewController> initWithImage(UIImagePtr image);

    void viewDidLoad() override;
    bool shouldAutorotate() const override { return true; }
    // Landscape right only, while the area is marked.
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskLandscapeRight; }

    // The device turned to landscape while the area is marked, and back.
    void landscapAction();
    void portraitAction();
    // The stored region, the zero region without one.
    JarvoSmartCameraMotionRegion getMotionArea();
    void handleCropViewFrame();
    void confirmBtnClicked();
    void cancelBtnClicked();
    std::shared_ptr<TKImageView> tkImageView() const { return m_crop; }

private:
    void setUpUI();
    void setUpTKImageView();
    void close();
    UIImagePtr m_image;
    std::shared_ptr<TKImageView> m_crop;
};
