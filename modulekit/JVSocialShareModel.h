#pragma once
// JVSocialShareModel: a request to share something, handed to the social
// sharing service. mediaType: 1 the image, 2 a web link (title, content,
// url), 3 an image at imageUrl. shareType: 7 mail, 8 text message, 10 the
// system share sheet; the service ignores other values.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"

class UIImage;

class JVSocialShareModel : public NSObject {
    JV_CLASS(JVSocialShareModel, NSObject)
public:
    static std::shared_ptr<JVSocialShareModel> modelWithShareType(std::uint64_t shareType);
    JVSocialShareModel() = default;
    // initWithShareType
    explicit JVSocialShareModel(std::uint64_t shareType) : m_shareType(shareType) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string v) { m_title = std::move(v); }
    const std::string& content() const { return m_content; }
    void setContent(std::string v) { m_content = std::move(v); }
    const std::shared_ptr<UIImage>& image() const { return m_image; }
    void setImage(std::shared_ptr<UIImage> v) { m_image = std::move(v); }
    const std::string& imageUrl() const { return m_imageUrl; }
    void setImageUrl(std::string v) { m_imageUrl = std::move(v); }
    const std::string& url() const { return m_url; }
    void setUrl(std::string v) { m_url = std::move(v); }
    const std::string& desc() const { return m_desc; }
    void setDesc(std::string v) { m_desc = std::move(v); }
    std::uint64_t mediaType() const { return m_mediaType; }
    void setMediaType(std::uint64_t v) { m_mediaType = v; }
    std::uint64_t shareType() const { return m_shareType; }

private:
    std::string m_title;
    std::string m_content;
    std::shared_ptr<UIImage> m_image;
    std::string m_imageUrl;
    std::string m_url;
    std::string m_desc;
    std::uint64_t m_mediaType { 0 };
    std::uint64_t m_shareType { 0 };
};
