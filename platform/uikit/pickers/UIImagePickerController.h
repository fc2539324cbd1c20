#pragma once
// UIImagePickerController: picks a picture. The photo library source shows
// the Pictures folder's files (PHPhotoLibrary) as a grid of thumbnails; a
// tap reads and decodes the file and hands the picture to the delegate,
// or, for a file that does not decode, the error. There is no camera on
// this platform: the camera source is never available.
//
//   auto picker = std::make_shared<UIImagePickerController>();
//   picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
//   picker->setDelegate(self);
//
// Thread-safety: main thread only.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/graphics/UIImage.h"

class UIImagePickerController;
class UIScrollView;

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

inline constexpr const char* UIImagePickerControllerErrorDomain = "UIImagePickerControllerErrorDomain";
// The picked file's path, in the editing info.
inline constexpr const char* UIImagePickerControllerReferenceURL = "UIImagePickerControllerReferenceURL";
// How the picture must turn to stand upright (UIImageOrientation's number;
// pictures are handed over as stored).
inline constexpr const char* UIImagePickerControllerImageOrientation = "UIImagePickerControllerImageOrientation";

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerController_didFinishPickingImage_editingInfo(UIImagePickerController& picker,
        const UIImagePtr& image, const Value& info)
    {
        (void)picker, (void)image, (void)info;
    }
    // This platform's addition: the chosen file could not be read.
    virtual void imagePickerController_didFailWithError(UIImagePickerController& picker, const NSError& error)
    {
        (void)picker, (void)error;
    }
    // Not answered: the picker dismisses itself.
    virtual bool respondsToImagePickerControllerDidCancel() const { return false; }
    virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) { (void)picker; }
};

class UIImagePickerController : public UIViewController {
    JV_CLASS(UIImagePickerController, UIViewController)
public:
    static constexpr double kCellSize = 120;

    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);

    UIImagePickerControllerSourceType sourceType() const { return m_sourceType; }
    void setSourceType(UIImagePickerControllerSourceType type) { m_sourceType = type; }
    std::shared_ptr<UIImagePickerControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> d) { m_delegate = std::move(d); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Reads the folder again.
    void reloadPictures();
    // As a tap on the file's cell does.
    void pickFile(const std::filesystem::path& file);
    void cancel();
    const std::vector<std::filesystem::path>& files() const { return m_files; }

private:
    std::weak_ptr<UIImagePickerControllerDelegate> m_delegate;
    std::shared_ptr<UIScrollView> m_grid;
    std::vector<std::filesystem::path> m_files;
    UIImagePickerControllerSourceType m_sourceType { UIImagePickerControllerSourceType::PhotoLibrary };
};
