#pragma once
// JVRCTAESImageView: a script panel's picture that the cloud keeps sealed
// (event snapshots and the like): info {"imagePath", "encryptKey"} loads it
// through the camera kit's picture loader and shows it; an empty or "null"
// path keeps what is shown.
//
// Thread rule: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"

class JVRCTAESImageView : public UIView {
    JV_CLASS(JVRCTAESImageView, UIView)
public:
    JVRCTAESImageView();

    void setInfo(const Value& info);
    void setContentMode(UIViewContentMode mode);
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_imageView;
};
