/*
 * Fills a scrolling grid with a button for each picture file and passes the tapped one, read and
 * decoded, to the delegate. viewDidLoad builds the grid and the Cancel button, reloadPictures
 * makes the cells, and viewDidLayoutSubviews gives them their frames. A tap leads to pickFile,
 * which reports a picture or an error but leaves dismissing to the delegate; cancel dismisses by
 * itself unless the delegate answers for it.
 */
#include "platform/uikit/pickers/UIImagePickerController.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/photos/UIImageOrientation.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(UIImagePickerController);

namespace {

// No value means the file could not be opened; an empty file gives empty bytes, which pickFile
// then passes to the decoder.
std::optional<Bytes> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type)
{
    return type != UIImagePickerControllerSourceType::Camera;
}

void UIImagePickerController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    // A provisional frame; viewDidLayoutSubviews moves the grid below the strip that holds Cancel.
    m_grid = std::make_shared<UIScrollView>(root->bounds());
    m_grid->setAlwaysBounceVertical(true);
    root->addSubview(m_grid);
    auto cancelButton = UIButton::buttonWithType(UIButtonType::System);
    cancelButton->setTitle("Cancel", UIControlStateNormal);
    cancelButton->setAccessibilityIdentifier("image_picker_cancel");
    cancelButton->setTitleColor(UIColor::colorWithHex(0x007AFF), UIControlStateNormal);
    cancelButton->setFrame(CGRect::make(root->bounds().width() - 90, 20, 80, 44));
    cancelButton->addTarget(sharedFromThis<UIImagePickerController>(),
        [](UIImagePickerController& p, UIControl&) { p.cancel(); }, UIControlEventTouchUpInside);
    root->addSubview(cancelButton);
    reloadPictures();
}

void UIImagePickerController::reloadPictures()
{
    // Before viewDidLoad there is no grid to fill; viewDidLoad calls this again once there is.
    if (!m_grid)
        return;
    // Loops over a copy, since removing a cell changes the grid's own list of subviews.
    for (auto sub : std::vector(m_grid->subviews()))
        sub->removeFromSuperview();
    m_files = PHPhotoLibrary::pictureFiles();
    // The controller owns the grid and the grid its cells, so a strong pointer in a cell's action
    // would keep the controller alive in a cycle.
    std::weak_ptr<UIImagePickerController> weak = sharedFromThis<UIImagePickerController>();
    for (const auto& file : m_files) {
        auto cell = UIButton::buttonWithType(UIButtonType::Custom);
        cell->setAccessibilityIdentifier(file.filename().string());
        // A picture says its file's name, as a desktop's file chooser does.
        cell->setAccessibilityLabel(file.filename().string());
        cell->setBackgroundColor(UIColor::colorWithWhite(0.9));
        cell->setClipsToBounds(true);
        if (auto bytes = readFile(file))
            if (auto thumb = UIImage::decode(*bytes))
                cell->setImage(*thumb, UIControlStateNormal);
        cell->imageView()->setContentMode(UIViewContentMode::ScaleAspectFill);
        cell->addTarget([weak, file](UIControl&) {
            if (auto self = weak.lock())
                self->pickFile(file);
        }, UIControlEventTouchUpInside);
        // A file that cannot be read or decoded still gets its cell, without a thumbnail; tapping
        // it makes pickFile report the error.
        m_grid->addSubview(cell);
    }
    view()->setNeedsLayout();
}

void UIImagePickerController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    if (!m_grid)
        return;
    CGRect b = view()->bounds();
    m_grid->setFrame(CGRect::make(0, 64, b.width(), b.height() - 64));
    // kCellSize is the least width of a cell, and the columns stretch to fill the row: 320 / 120
    // gives 2 columns of 160. A view narrower than 120 still gets one column, which also keeps the
    // divisions below from dividing by zero.
    int columns = std::max(1, int(b.width() / kCellSize));
    double side = b.width() / columns;
    std::size_t i = 0;
    // Treats each subview of the grid as a picture cell, as reloadPictures does when it clears
    // them; another kind of view added there would take a place in the grid.
    for (auto& cell : m_grid->subviews()) {
        cell->setFrame(CGRect::make(double(i % columns) * side + 1, double(i / columns) * side + 1, side - 2, side - 2));
        ++i;
    }
    // Rounds the rows up: 5 cells in 2 columns make (5 + 2 - 1) / 2 = 3 rows.
    m_grid->setContentSize({ b.width(), double((i + columns - 1) / columns) * side });
}

void UIImagePickerController::pickFile(const std::filesystem::path& file)
{
    // Holds the controller until the end of the call, as the delegate may drop the last other
    // reference to it while it is being told.
    auto keep = sharedFromThis<UIImagePickerController>();
    auto d = delegate();
    auto bytes = readFile(file);
    if (!bytes) {
        if (d)
            d->imagePickerController_didFailWithError(*this,
                NSError(UIImagePickerControllerErrorDomain, 2, "The picture could not be opened"));
        return;
    }
    // The same bytes serve the decoder and the orientation lookup below, so picture and
    // orientation come from one reading of the file.
    auto image = UIImage::decode(*bytes);
    if (!image) {
        if (d)
            d->imagePickerController_didFailWithError(*this,
                NSError(UIImagePickerControllerErrorDomain, 1, "The picture could not be read"));
        return;
    }
    if (d)
        d->imagePickerController_didFinishPickingImage_editingInfo(*this, *image,
            Value::dict({ { UIImagePickerControllerReferenceURL, file.string() },
                { UIImagePickerControllerImageOrientation, int(UIImageOrientationOfJPEG(*bytes)) } }));
}

void UIImagePickerController::cancel()
{
    // A delegate that answers takes over the dismissal as well; with no delegate, or one that does
    // not answer, the picker closes itself.
    if (auto d = delegate(); d && d->respondsToImagePickerControllerDidCancel()) {
        d->imagePickerControllerDidCancel(*this);
        return;
    }
    dismissViewControllerAnimated(true);
}
