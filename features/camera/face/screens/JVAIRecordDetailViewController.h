#pragma once
// JVAIRecordDetailViewController: one sighting of an acquaintance: its
// picture (as high as its shape asks, at most square) and three rows: the
// name the face is tagged with, the camera and the time. Nothing to do but
// go back.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVAIFaceMarkPresenter.h"
#include "features/camera/face/JVAIFaceRecognitionModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAIRecordDetailViewController : public JXBaseViewController {
    JV_CLASS(JVAIRecordDetailViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVAIRecordDetailViewController() = default;
    void setPresenter(std::shared_ptr<JVAIFaceMarkPresenter> presenter) { m_presenter = std::move(presenter); }
    void setModel(std::shared_ptr<JVAIFaceRecognitionModel> model) { m_model = std::move(model); }
    const std::shared_ptr<JVAIFaceMarkPresenter>& presenter() const { return m_presenter; }
    const std::shared_ptr<JVAIFaceRecognitionModel>& model() const { return m_model; }

    void viewDidLoad() override;

    const std::shared_ptr<UIImageView>& faceImageView() const { return m_picture; }
    const UIImagePtr& placeholderImage() const { return m_placeholder; }
    // The rows' names and values: tag name, detecting camera, detection time.
    const std::shared_ptr<UILabel>& serviceNameLabel() const { return m_names[0]; }
    const std::shared_ptr<UILabel>& serviceStateLabel() const { return m_names[1]; }
    const std::shared_ptr<UILabel>& serviceExpireLabel() const { return m_names[2]; }
    const std::shared_ptr<UILabel>& serviceNameValueLabel() const { return m_values[0]; }
    const std::shared_ptr<UILabel>& serviceStateValueLabel() const { return m_values[1]; }
    const std::shared_ptr<UILabel>& serviceExpireValueLabel() const { return m_values[2]; }
    // The picture's height for an image of this size on a screen this wide.
    static double pictureHeight(CGSize image, double screenWidth);

private:
    void setUpUI();
    void setUpAvatarView();
    void setUpTitleView();
    void setUpInfoCellView();
    void initData();
    void placeRows();

    std::shared_ptr<JVAIFaceMarkPresenter> m_presenter;
    std::shared_ptr<JVAIFaceRecognitionModel> m_model;
    UIImagePtr m_placeholder;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIView> m_strip;
    std::shared_ptr<UIView> m_rows[3];
    std::shared_ptr<UILabel> m_names[3];
    std::shared_ptr<UILabel> m_values[3];
};
