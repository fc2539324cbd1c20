#include "features/camera/script/bridge/JVRCTAESImageView.h"

#include "foundation/helpers/NSObjectJVConvert.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"

JVRCTAESImageView::JVRCTAESImageView()
{
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setContentMode(UIViewContentMode::ScaleToFill);
    addSubview(m_imageView);
}

void JVRCTAESImageView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_imageView->setFrame(bounds());
}

void JVRCTAESImageView::setInfo(const Value& info)
{
    std::string path = jv_string(info["imagePath"]).value_or(std::string());
    std::string key = jv_string(info["encryptKey"]).value_or(std::string());
    if (!path.empty())
        jv_setAESImageWithPath_encryptKey(m_imageView, path, key);
}

void JVRCTAESImageView::setContentMode(UIViewContentMode mode)
{
    m_imageView->setContentMode(mode);
}
