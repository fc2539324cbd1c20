#pragma once
// JarvoSmartCameraPictureCell: the device information page's picture row,
// a standard settings row with a 40 x 40 image view centred on its height,
// its right edge 40 points in from the cell's right edge (clear of the
// arrow). The page's header carries the picture itself.
//
//   tableView->registerClass<JarvoSmartCameraPictureCell>(JarvoSmartCameraPictureCell::kReuse);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"

class JarvoSmartCameraPictureCell : public JarvoSmartCameraTableViewCell {
    JV_CLASS(JarvoSmartCameraPictureCell, JarvoSmartCameraTableViewCell)
public:
    static constexpr const char* kReuse = "pictureCell";
    static constexpr double kIconSide = 40;
    static constexpr double kIconRightInset = 40;

    explicit JarvoSmartCameraPictureCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
        std::string reuseIdentifier = {});

    const std::shared_ptr<UIImageView>& iconView() const { return m_iconView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_iconView;
};
