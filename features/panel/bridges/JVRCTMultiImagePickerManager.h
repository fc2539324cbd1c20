#pragma once
// JVRCTMultiImagePickerManager: lets a panel's user pick photos of the
// library and hands them to the panel as files.
//
//   NativeModules.JVRCTMultiImagePickerManager.launchImageLibrary({ imageCount: 3 }, function (r) { ... });
//   // r: {"success": true, "error": null, "result": [{"path": ...}, ...]}
//   //    {"success": false, "error": "cancel", "result": null}
//
// The picker (PHAssetPickerController) takes at most `imageCount` photos,
// no GIFs. Done writes each picked photo, in pick order, to the caches
// folder "photosFile" under a name made from its asset's local identifier
// (fileNameForLocalIdentifier), with no extension: JPEG and PNG bytes
// unchanged, any other picture decoded and written as JPEG at quality 1.
// The same photo always lands at the same path and is written again.
// Options that are not an object open nothing and answer nothing. Files
// are written before the callback runs.
//
// Thread rule: methods on the main queue; files are written on a global
// queue.
#include <filesystem>
#include <string>
#include <vector>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "platform/foundation/PHAsset.h"

class PHAssetPickerController;

class JVRCTMultiImagePickerManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTMultiImagePickerManager, JVRCTBridgeModule)
public:
    JVRCTMultiImagePickerManager();

    // The upper-case UUID text of the identifier's first 16 UTF-8 bytes
    // (a shorter identifier is padded with zero bytes).
    static std::string fileNameForLocalIdentifier(const std::string& localIdentifier);
    static std::filesystem::path photosFolder();
    // Writes the assets; the written paths in order.
    static std::vector<std::string> writeAssets(const std::vector<PHAsset>& assets, const Value::Array& infos);

    const Value& options() const { return m_options; }
    std::shared_ptr<PHAssetPickerController> picker() const { return m_picker.lock(); }

private:
    void open(int imageCount);

    Value m_options;
    ScriptCallback m_callback;
    std::weak_ptr<PHAssetPickerController> m_picker;
};
