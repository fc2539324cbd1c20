/*
 * Launching stores the options and the callback, then open() presents a picker whose two handlers
 * answer through that callback. Cancel answers directly; finishing moves to a global queue, where
 * writeAssets() turns the photos into files and the callback follows with their paths. The module
 * holds the state of one launch, that of the latest call.
 */
#include "features/panel/bridges/JVRCTMultiImagePickerManager.h"

#include <algorithm>
#include <system_error>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/photos/PHImageManager.h"
#include "platform/uikit/pickers/PHAssetPickerController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTMultiImagePickerManager)

JVRCTMultiImagePickerManager::JVRCTMultiImagePickerManager() : JVRCTBridgeModule({ "launchImageLibrary" })
{
    implement("launchImageLibrary", [this](const ScriptCall& call) {
        m_options = call[0];
        m_callback = call.callback(1);
        if (!m_options.isDictionary())
            return;
        open(int(m_options["imageCount"].intValue()));
    });
}

std::string JVRCTMultiImagePickerManager::fileNameForLocalIdentifier(const std::string& localIdentifier)
{
    // The bytes start as zeros, so a short identifier ends in zeros: "AB" gives 0x41, 0x42 and
    // fourteen zeros, thus "41420000-0000-0000-0000-000000000000". As the text has only hex digits
    // and dashes, a slash in the identifier cannot turn into a subfolder.
    NSUUID::Bytes16 bytes {};
    for (std::size_t i = 0; i < bytes.size() && i < localIdentifier.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(localIdentifier[i]);
    return NSUUID(bytes).UUIDString();
}

std::filesystem::path JVRCTMultiImagePickerManager::photosFolder()
{
    return std::filesystem::path(cachesDirectory()) / "photosFile";
}

std::vector<std::string> JVRCTMultiImagePickerManager::writeAssets(const std::vector<PHAsset>& assets,
    const Value::Array& infos)
{
    auto folder = photosFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        // A plain file in the folder's place would make create_directories fail, so it goes first;
        // with nothing there, remove() does nothing.
        std::filesystem::remove(folder, ec);
        std::filesystem::create_directories(folder, ec);
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        auto resources = PHAssetResource::assetResourcesForAsset(assets[i]);
        auto photo = std::find_if(resources.begin(), resources.end(),
            [](const PHAssetResource& r) { return r.type == PHAssetResourceType::Photo; });
        // An asset without a photo resource adds no path, so the result can be shorter than the
        // list of picked assets.
        if (photo == resources.end())
            continue;
        std::string path = (folder / fileNameForLocalIdentifier(photo->assetLocalIdentifier)).string();
        // `infos` runs parallel to `assets`. Where it has no entry the type stays empty and the
        // picture takes the JPEG conversion below.
        std::string type = i < infos.size() ? infos[i][PHImageFileUTIKey].stringValue() : std::string();
        // Starts as an error, so a picture that cannot be requested skips the write.
        Result<Bytes> bytes = makeError("JVRCTMultiImagePicker", 1, "no picture");
        if (type == kUTTypeJPEG || type == kUTTypePNG) {
            bytes = PHAssetResourceManager::dataForAssetResource(*photo);
        } else if (auto image = PHImageManager::requestImageForAsset(assets[i])) {
            bytes = (*image)->jpegData(1.0);
        }
        // A file that cannot be written is left out, as the picker reports only cancel.
        if (bytes && NSFileManager::writeAtomically(path, *bytes))
            paths.push_back(path);
    }
    return paths;
}

void JVRCTMultiImagePickerManager::open(int imageCount)
{
    auto top = JV_TopViewController();
    if (!top)
        return;
    auto picker = std::make_shared<PHAssetPickerController>(imageCount);
    picker->setTexts(jv_localized("photo_picker_title"), jv_localized("done"), jv_localized("cancel"));
    std::weak_ptr<JVRCTMultiImagePickerManager> weak
        = std::dynamic_pointer_cast<JVRCTMultiImagePickerManager>(shared_from_this());
    picker->didCancel = [weak] {
        if (auto self = weak.lock())
            self->m_callback({ Value::dict({ { "success", false }, { "error", "cancel" }, { "result", Value::null() } }) });
    };
    picker->didFinishPicking = [weak](const std::vector<PHAsset>& assets, const Value::Array& infos) {
        auto self = weak.lock();
        if (!self)
            return;
        // The work on the other queue gets its own copy of the callback: it needs no live module,
        // and a later launch cannot redirect this answer.
        ScriptCallback callback = self->m_callback;
        DispatchQueue::global()->async([callback, assets, infos] {
            Value::Array result;
            for (auto& path : writeAssets(assets, infos))
                result.push_back(Value::dict({ { "path", path } }));
            callback({ Value::dict({ { "success", true }, { "error", Value::null() }, { "result", result } }) });
        });
    };
    m_picker = picker;
    top->presentViewController(picker, true);
}
