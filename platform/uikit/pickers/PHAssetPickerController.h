#pragma once
// PHAssetPickerController: picks several photos of the library
// (PHAsset::fetchImageAssets) in a grid. A tap on a photo selects it (its
// order number shows on it) or, tapped again, deselects it; the numbers
// close up. Once `maxImagesCount` photos are selected the others are
// greyed out and do not take a tap. With a limit of 1 the order marks are
// hidden and a tap moves the one selection. Done is enabled only with a
// selection and hands over the selected assets in the order they were
// picked, each with its info {"PHImageFileUTIKey": uniform type}; Cancel
// hands over nothing. GIFs are offered only when allowed.
//
//   auto picker = std::make_shared<PHAssetPickerController>(9);
//   picker->didFinishPicking = [weak](const std::vector<PHAsset>& assets, const Value::Array& infos) { ... };
//   top->presentViewController(picker, true);
//
// Cells carry the file name as accessibility identifier; Done and Cancel
// are "asset_picker_done" and "asset_picker_cancel".
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/PHAsset.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"

class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;
class UIView;

inline constexpr const char* PHImageFileUTIKey = "PHImageFileUTIKey";

class PHAssetPickerController : public UIViewController {
    JV_CLASS(PHAssetPickerController, UIViewController)
public:
    static constexpr int kColumns = 4;

    explicit PHAssetPickerController(int maxImagesCount = 9);

    int maxImagesCount() const { return m_max; }
    bool allowPickingGif() const { return m_allowGif; }
    void setAllowPickingGif(bool allow) { m_allowGif = allow; }
    // Hidden when only one photo may be picked.
    bool showSelectBtn() const { return m_max > 1; }
    void setTexts(std::string title, std::string done, std::string cancel);

    std::function<void(const std::vector<PHAsset>& assets, const Value::Array& infos)> didFinishPicking;
    std::function<void()> didCancel;

    const std::vector<PHAsset>& assets() const { return m_assets; }
    // Indexes into assets(), in pick order.
    const std::vector<std::size_t>& selection() const { return m_selection; }
    bool doneEnabled() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // As a tap on the asset's cell does.
    void toggleAsset(std::size_t index);
    void done();
    void cancel();

private:
    struct Cell {
        std::shared_ptr<UIButton> button;
        std::shared_ptr<UIImageView> thumbnail;
        std::shared_ptr<UILabel> order;
        std::shared_ptr<UIView> dim;
    };
    void refreshMarks();

    int m_max;
    bool m_allowGif { false };
    std::string m_title { "Photos" };
    std::string m_doneTitle { "Done" };
    std::string m_cancelTitle { "Cancel" };
    std::vector<PHAsset> m_assets;
    std::vector<std::size_t> m_selection;
    std::vector<Cell> m_cells;
    std::shared_ptr<UIScrollView> m_grid;
    std::shared_ptr<UIButton> m_doneButton;
    std::shared_ptr<UIButton> m_cancelButton;
    std::shared_ptr<UILabel> m_titleLabel;
};
