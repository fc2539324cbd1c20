#include "uikit/core/JVAppIcon.h"

#include "platform/foundation/NSBundle.h"

UIImagePtr jv_appIconImage()
{
    auto bundle = NSBundle::mainBundle();
    if (!bundle)
        return nullptr;
    // A copy: the information answers a value, not a reference into itself.
    Value files = bundle->objectForInfoDictionaryKey("CFBundleIcons")["CFBundlePrimaryIcon"]["CFBundleIconFiles"];
    if (!files.isArray() || files.count() == 0)
        return nullptr;
    return UIImage::imageNamed(files[files.count() - 1].stringValue());
}
