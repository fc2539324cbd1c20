#pragma once
// JVUserHeadImageLoader: puts the account's head picture into an image
// view through the web-image loader, with a placeholder until it arrives;
// accounts without a picture keep the app's default head picture.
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
    static constexpr const char* kDefaultHeadImage = "jv_user_icon_default";
    // The app bundle's default head picture, for accounts without one.
    static std::shared_ptr<UIImage> defaultHeadImage();
};
