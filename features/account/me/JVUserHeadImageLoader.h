#pragma once
// JVUserHeadImageLoader: puts the picture at a URL into an image view, with
// a placeholder until it arrives; the account's head picture comes from the
// cloud's storage, so the download trusts what the SDK trusts. A view that
// is gone or was given another URL meanwhile is left alone.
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
