#pragma once
// JVCameraCallThumbView: the visitor's snapshot on the doorbell overlay,
// with what its load is doing: 0 loading ("ipc_doorbell_pic_load_txt"),
// 1 loaded (the picture), 2 failed ("ipc_doorbell_pic_load_fail_txt").
//
// Thread-safety: main thread only.

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVCameraCallThumbView : public UIView {
    JV_CLASS(JVCameraCallThumbView, UIView)
public:
    explicit JVCameraCallThumbView(const CGRect& frame);

    void setCellStatus(int status);
    int cellStatus() const { return m_status; }
    // Loads the picture with the app's image loader.
    void setThumbImageUrl(const std::string& url);
    const std::string& thumbImageUrl() const { return m_url; }

    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UIImageView> loadImageView() const { return m_loadImageView; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tipsLabel; }

private:
    int m_status { -1 };
    std::string m_url;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIImageView> m_loadImageView;
    std::shared_ptr<UILabel> m_tipsLabel;
};
