#pragma once
// JVCameraMessageMediaViewController: plays one alarm message's clip (a
// video in a 16:9 area across the middle, or a sound over a music note)
// through the camera's cloud manager, with a play/pause button, a slider
// between the elapsed and the whole time, and a large play sign when the
// clip has ended or is paused. The message media viewer embeds it.
//
//   auto player = ClassRegistry::shared().createAs<UIViewController>("JVCameraMessageMediaViewController");
//   setters->setDevId(devId); setters->setUrl("https://.../clip@key"); pageSetters->setIsVideo(true);
//
// Leaving the foreground, a doorbell ring (MQTT 43 "doorbell" or
// "ac_doorbell" while active) and being covered stop the clip; coming back
// starts it again from its beginning. The slider's value is in ms; a seek
// starts the clip again at that second.
//
// Thread-safety: main thread only; the cloud manager's blocks and video
// frame reports come on its thread and are moved to the main queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/camera/panel/JVCameraPageHelpers.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraMessageMediaViewController : public JXBaseViewController,
                                           public JVPanelScreenSetters,
                                           public JVCameraPageSetters,
                                           public JarvoSmartCloudManagerDelegate,
                                           public JVCameraNewStatusViewDelegate {
    JV_CLASS(JVCameraMessageMediaViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVCameraMessageMediaViewController() = default;
    ~JVCameraMessageMediaViewController() override;

    void setDevId(const std::string& devId) override { m_devId = devId; }
    void setUrl(const std::string& url) override { m_url = url; }
    void setIsVideo(bool video) override { m_isVideo = video; }
    const std::string& devId() const { return m_devId; }
    const std::string& url() const { return m_url; }
    bool isVideo() const { return m_isVideo; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return m_canRotate; }
    bool prefersStatusBarHidden() const override { return true; }
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }

    void startStream();
    void playOrPauseBtnClicked();
    void videoSignBtnClicked();
    void pausePlayMedia();
    void resumePlayMedia();
    void stopPlayMedia();
    // The slider moved (pauses) and was let go (plays from there).
    void sliderValueWillChanged();
    void sliderValueChanged();
    void didEnterBackground();
    void willEnterForeground();
    void statusBarOrientationDidChange();
    void willResignActive();
    void didBecomeActive();
    // Starts the clip at `startTime` seconds with the reference's halves.
    void playVideoTrigerActionStartTime_url_encryptKey(std::int32_t startTime, const std::string& url,
        const std::string& encryptKey);
    void playAudioTrigerActionStartTime_url_encryptKey(std::int32_t startTime, const std::string& url,
        const std::string& encryptKey);

    bool isPaused() const { return m_paused; }
    bool isFinish() const { return m_finish; }
    bool canRotate() const { return m_canRotate; }
    bool isPortrait() const { return m_portrait; }
    const std::shared_ptr<JarvoSmartCloudManager>& cloudManager() const { return m_cloudManager; }
    const std::shared_ptr<JVCameraNewStatusView>& statusView() const { return m_statusView; }
    const std::shared_ptr<UIView>& videoViewContainer() const { return m_videoArea; }
    const std::shared_ptr<UIView>& controlView() const { return m_controlView; }
    const std::shared_ptr<UILabel>& currentTimeLabel() const { return m_currentTime; }
    const std::shared_ptr<UILabel>& totalTimeLabel() const { return m_totalTime; }
    const std::shared_ptr<UISlider>& slider() const { return m_slider; }
    const std::shared_ptr<UIButton>& playOrPauseBtn() const { return m_playButton; }
    const std::shared_ptr<UIButton>& videoSignBtn() const { return m_sign; }
    const std::shared_ptr<UIImageView>& centerIcon() const { return m_music; }
    // The name of the play/pause button's picture now.
    const std::string& buttonImageName() const { return m_buttonImage; }

    void cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&, const SampleBufferRef&,
        const JarvoSmartVideoFrameInfo& info) override;
    void cloudManager_didReceivedAudioFrameInfo(JarvoSmartCloudManager&, const JarvoSmartAudioFrameInfo& info) override;
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t) override { }

private:
    void setUpUI();
    void addControlView();
    void addVideoSignButton();
    void configViewHidden();
    void addNotifications();
    void removeNotifications();
    void layoutForPortrait();
    void layoutForLandscap();
    // Splits the reference and starts the clip of the page's kind.
    void playFromSecond(std::int32_t startSeconds);
    struct JVCloudPlayBlocks {
        std::function<void(int)> response, finish;
    };
    // The blocks of a new play; a replaced play's blocks change nothing.
    JVCloudPlayBlocks blocksForNewPlay();
    void onResponse(int code);
    void onFinish(int code);
    void showProgress(std::uint64_t durationMs, std::uint64_t positionMs);
    void setButtonImage(const char* name);
    void mqttMessage(const Value& payload);
    int pausePlayMessageAction();
    int resumePlayMessageAction();
    void stopPlayMessageAction();

    std::string m_devId, m_url;
    bool m_isVideo { true };
    bool m_canRotate { true };
    bool m_portrait { true };
    bool m_paused { false };
    bool m_finish { false };
    bool m_isFirstAppear { true };
    // Counts plays, so the blocks of a replaced play change nothing.
    std::uint64_t m_play { 0 };
    std::shared_ptr<JarvoSmartCloudManager> m_cloudManager;
    std::shared_ptr<JVCameraNewStatusView> m_statusView;
    std::shared_ptr<UIView> m_videoArea;
    std::shared_ptr<UIView> m_controlView;
    std::shared_ptr<UILabel> m_currentTime, m_totalTime;
    std::shared_ptr<UISlider> m_slider;
    std::shared_ptr<UIButton> m_playButton;
    std::shared_ptr<UIButton> m_sign;
    std::shared_ptr<UIImageView> m_music;
    std::string m_buttonImage { "play" };
    JVCameraAppLifecycle m_lifecycle;
    std::vector<NSNotificationCenter::Token> m_tokens;
};
