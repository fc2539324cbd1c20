/*
 * Shows the library's photos as a scrolling grid of buttons and keeps an ordered selection of
 * them. viewDidLoad() fetches the assets and builds their cells, and viewDidLayoutSubviews()
 * places them. A tap goes to toggleAsset(), which edits m_selection and then lets refreshMarks()
 * derive the look of the cells and of Done from it. Assets, cells and selection share one index,
 * so m_assets and m_cells must stay in step. done() and cancel() dismiss the controller and report
 * from the completion block.
 */
#include "platform/uikit/pickers/PHAssetPickerController.h"

#include <algorithm>

#include "platform/uikit/controllers/UIViewControllerTransitioning.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/photos/PHImageManager.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(PHAssetPickerController);

namespace {

constexpr double kBarHeight = 64;
constexpr double kMarkSide = 24;

} // namespace

// A limit below 1 is raised to 1, so 0 gives a single-choice picker.
PHAssetPickerController::PHAssetPickerController(int maxImagesCount) : m_max(std::max(1, maxImagesCount))
{
    setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
}

// Call it before the view loads: the title and the cancel text are copied into their views once,
// in viewDidLoad(). Only the Done text is read again, in refreshMarks().
void PHAssetPickerController::setTexts(std::string title, std::string done, std::string cancel)
{
    m_title = std::move(title);
    m_doneTitle = std::move(done);
    m_cancelTitle = std::move(cancel);
}

bool PHAssetPickerController::doneEnabled() const { return !m_selection.empty(); }

void PHAssetPickerController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    // The controller owns the buttons and they hold these blocks, so a strong pointer in a block
    // would form a cycle and keep the controller alive. sharedFromThis needs the controller to be
    // held by a shared_ptr already.
    std::weak_ptr<PHAssetPickerController> weak = sharedFromThis<PHAssetPickerController>();

    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setText(m_title);
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    root->addSubview(m_titleLabel);

    m_cancelButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_cancelButton->setTitle(m_cancelTitle, UIControlStateNormal);
    m_cancelButton->setTitleColor(UIColor::colorWithHex(0x007AFF), UIControlStateNormal);
    m_cancelButton->setAccessibilityIdentifier("asset_picker_cancel");
    m_cancelButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancel();
    }, UIControlEventTouchUpInside);
    root->addSubview(m_cancelButton);

    m_doneButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_doneButton->setTitleColor(UIColor::colorWithHex(0x007AFF), UIControlStateNormal);
    m_doneButton->setTitleColor(UIColor::colorWithWhite(0.7), UIControlStateDisabled);
    m_doneButton->setAccessibilityIdentifier("asset_picker_done");
    m_doneButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->done();
    }, UIControlEventTouchUpInside);
    root->addSubview(m_doneButton);

    m_grid = std::make_shared<UIScrollView>(root->bounds());
    m_grid->setAlwaysBounceVertical(true);
    root->addSubview(m_grid);

    // The GIF setting is read here only, so a later change does not alter the grid. Filtering
    // before the cells are built keeps cell i and asset i the same photo.
    for (auto& asset : PHAsset::fetchImageAssets())
        if (m_allowGif || asset.uniformTypeIdentifier != kUTTypeGIF)
            m_assets.push_back(std::move(asset));
    for (std::size_t i = 0; i < m_assets.size(); ++i) {
        Cell cell;
        cell.button = UIButton::buttonWithType(UIButtonType::Custom);
        cell.button->setAccessibilityIdentifier(m_assets[i].file.filename().string());
        // A picture says its file's name, as a desktop's file chooser does.
        cell.button->setAccessibilityLabel(m_assets[i].file.filename().string());
        cell.button->setBackgroundColor(UIColor::colorWithWhite(0.9));
        cell.button->setClipsToBounds(true);
        cell.thumbnail = std::make_shared<UIImageView>();
        cell.thumbnail->setContentMode(UIViewContentMode::ScaleAspectFill);
        cell.thumbnail->setClipsToBounds(true);
        // The thumbnail, the mark and the veil cover the button. With interaction off they let the
        // tap through to it.
        cell.thumbnail->setUserInteractionEnabled(false);
        // A picture that fails to decode leaves its cell grey but in place: the indexes still
        // match and the photo can still be picked.
        if (auto image = PHImageManager::requestImageForAsset(m_assets[i]))
            cell.thumbnail->setImage(*image);
        cell.button->addSubview(cell.thumbnail);
        // The index is captured by value and stays valid, because m_assets does not change after
        // loading.
        cell.button->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->toggleAsset(i);
        }, UIControlEventTouchUpInside);
        cell.order = std::make_shared<UILabel>();
        cell.order->setFont(UIFont::boldSystemFontOfSize(13));
        cell.order->setTextColor(UIColor::whiteColor());
        cell.order->setTextAlignment(NSTextAlignment::Center);
        // Half the side as the radius makes the mark a circle.
        cell.order->layer()->setCornerRadius(kMarkSide / 2);
        cell.order->layer()->setBorderWidth(1.5);
        cell.order->layer()->setBorderColor(UIColor::whiteColor());
        cell.order->setClipsToBounds(true);
        cell.order->setUserInteractionEnabled(false);
        cell.order->setAccessibilityIdentifier(m_assets[i].file.filename().string() + "#order");
        cell.button->addSubview(cell.order);
        cell.dim = std::make_shared<UIView>();
        cell.dim->setBackgroundColor(UIColor::colorWithWhite(1.0, 0.6));
        cell.dim->setUserInteractionEnabled(false);
        // Added last, so the veil lies over both the thumbnail and the mark.
        cell.button->addSubview(cell.dim);
        m_grid->addSubview(cell.button);
        m_cells.push_back(std::move(cell));
    }
    // Needed with nothing selected too: it gives Done its first title and disabled state, and
    // hides the veils.
    refreshMarks();
}

void PHAssetPickerController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    // Layout before loading has nothing to place. The grid is created after the title and both
    // buttons, so when it exists they do as well.
    if (!m_grid)
        return;
    CGRect b = view()->bounds();
    m_cancelButton->setFrame(CGRect::make(8, 20, 80, 44));
    m_doneButton->setFrame(CGRect::make(b.width() - 108, 20, 100, 44));
    // The 200 is 90 points on the left and 110 on the right. At a width of 375 the title ends at
    // 265, just before Done at 267.
    m_titleLabel->setFrame(CGRect::make(90, 20, std::max(0.0, b.width() - 200), 44));
    m_grid->setFrame(CGRect::make(0, kBarHeight, b.width(), std::max(0.0, b.height() - kBarHeight)));
    // At a width of 375 a side is 93.75. Cell 5 is in column 1, row 1, at (94.75, 94.75) and 91.75
    // wide; the inset of 1 point leaves gaps of 2 between neighbours.
    double side = b.width() / kColumns;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        auto& cell = m_cells[i];
        cell.button->setFrame(
            CGRect::make(double(i % kColumns) * side + 1, double(i / kColumns) * side + 1, side - 2, side - 2));
        // In the button's own coordinates: 4 points in from its top and right edges.
        cell.order->setFrame(CGRect::make(side - 2 - kMarkSide - 4, 4, kMarkSide, kMarkSide));
        cell.dim->setFrame(CGRect::make(0, 0, side - 2, side - 2));
        cell.thumbnail->setFrame(CGRect::make(0, 0, side - 2, side - 2));
    }
    // Rounds the rows up: 9 cells give (9 + 3) / 4 = 3 rows, and none give a height of 0.
    m_grid->setContentSize({ b.width(), double((m_cells.size() + kColumns - 1) / kColumns) * side });
}

// Ignores an index out of range, which before loading is any index. A selected photo is looked for
// first, so with a limit of 1 a second tap clears the choice instead of setting it again.
void PHAssetPickerController::toggleAsset(std::size_t index)
{
    if (index >= m_assets.size())
        return;
    auto at = std::find(m_selection.begin(), m_selection.end(), index);
    // Erasing keeps the others in pick order: from { 4, 1, 7 }, a tap on 1 leaves { 4, 7 } and
    // photo 7 changes its number from 3 to 2. A new photo beyond the limit changes nothing, which
    // matters for callers that bypass the disabled button.
    if (at != m_selection.end())
        m_selection.erase(at);
    else if (m_max == 1)
        m_selection = { index };
    else if (int(m_selection.size()) < m_max)
        m_selection.push_back(index);
    refreshMarks();
}

void PHAssetPickerController::refreshMarks()
{
    // Never true for a limit of 1, where the other cells must keep taking taps so that the
    // selection can move.
    bool full = m_max > 1 && int(m_selection.size()) >= m_max;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        auto& cell = m_cells[i];
        auto at = std::find(m_selection.begin(), m_selection.end(), i);
        bool selected = at != m_selection.end();
        cell.order->setHidden(!showSelectBtn());
        // The number is the position in m_selection plus one, so it is worked out anew at each
        // change.
        cell.order->setText(selected ? std::to_string(at - m_selection.begin() + 1) : "");
        cell.order->setBackgroundColor(selected ? UIColor::colorWithHex(0x1AAD19) : UIColor::colorWithWhite(0, 0.2));
        // With the order marks hidden, the green border is what shows the single selection.
        cell.button->layer()->setBorderWidth(selected && !showSelectBtn() ? 3 : 0);
        cell.button->layer()->setBorderColor(UIColor::colorWithHex(0x1AAD19));
        cell.dim->setHidden(!(full && !selected));
        cell.button->setEnabled(!(full && !selected));
    }
    if (m_doneButton) {
        // Three selected photos give "Done(3)" with the default text.
        m_doneButton->setTitle(m_selection.empty() ? m_doneTitle
                                                   : m_doneTitle + "(" + std::to_string(m_selection.size()) + ")",
            UIControlStateNormal);
        m_doneButton->setEnabled(doneEnabled());
    }
}

void PHAssetPickerController::done()
{
    // Checked here as well because done() can be called without the button.
    if (!doneEnabled())
        return;
    std::vector<PHAsset> picked;
    Value::Array infos;
    // Walks the selection, not the grid, so the results come in pick order and infos[k] describes
    // picked[k].
    for (std::size_t i : m_selection) {
        picked.push_back(m_assets[i]);
        infos.push_back(Value::dict({ { PHImageFileUTIKey, m_assets[i].uniformTypeIdentifier } }));
    }
    // Dismissal may drop the last other owner; this pointer keeps the controller alive until the
    // method returns.
    auto keep = sharedFromThis<PHAssetPickerController>();
    auto finish = didFinishPicking;
    // The block captures copies and not the controller, so it can report even if the controller is
    // gone when the dismissal ends. An unset callback is skipped.
    dismissViewControllerAnimated(true, [finish, picked, infos] {
        if (finish)
            finish(picked, infos);
    });
}

void PHAssetPickerController::cancel()
{
    // Kept alive, and the callback copied, for the same reasons as in done(). The selection is
    // left unread.
    auto keep = sharedFromThis<PHAssetPickerController>();
    auto cancelled = didCancel;
    dismissViewControllerAnimated(true, [cancelled] {
        if (cancelled)
            cancelled();
    });
}
