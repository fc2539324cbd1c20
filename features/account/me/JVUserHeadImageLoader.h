#pragma once
// JVUserHeadImageLoader: puts the account's head picture into an image
// view through the web-image loader, with a placeholder until it arrives,
// and draws the placeholder for accounts without a picture.
//
// Thread-safety: main thread only; the download answers there.

#include <memory>
#include <string>

class UIImage;
class UIImageView;

class JVUserHeadImageLoader {
public:
    static void loadInto(const std::shared_ptr<UIImageView>& view, const std::string& url,
        const std::shared_ptr<UIImage>& placeholder);
    // A grey disc with a head, for accounts without a picture.
    static std::shared_ptr<UIImage> defaultHeadImage();
};
