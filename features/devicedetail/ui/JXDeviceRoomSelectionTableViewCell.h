#pragma once
// JXDeviceRoomSelectionTableViewCell: one room of the room selection: its
// name, and a marker on the right that takes the brand's colour when the
// room is the chosen one. The row's customData is {"name", "selected"}.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UIImageView;

class JXDeviceRoomSelectionTableViewCell : public JVTableViewCell {
    JV_CLASS(JXDeviceRoomSelectionTableViewCell, JVTableViewCell)
public:
    static constexpr const char* kIdentifier = "JXDeviceRoomSelectionTableViewCell";

    void initView() override;
    void cellWillAppear() override;
    void updateSelectedImage(bool selected);
    std::shared_ptr<UIImageView> selectedImageView() const { return m_selectedImageView; }

private:
    std::shared_ptr<UIImageView> m_selectedImageView;
};
