#pragma once
// JVSettingMoreServiceCell: one row of the more-services list: the group's
// title and its services as a board (JVCollectionBoardView). A row is filled
// with board entries, dictionaries of "iconUrl", "url", "name", "nameKey"
// and "showNewIcon" ("1" for a new service); a row without entries hides
// its board.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/settings/valueadded/JVCollectionBoardView.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UILabel;

class JVSettingMoreServiceCell : public JVTableViewCell {
    JV_CLASS(JVSettingMoreServiceCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // No selection look, a clear background, the title and the board.
    JVSettingMoreServiceCell();

    void setTitle(const std::string& title);
    void setDatas(const std::vector<Value>& entries);
    static std::vector<JVBoardCollectionCellModel> processOriginalDatas(const std::vector<Value>& entries);
    // The board as high as its services need; the height given is not used.
    void updateBoardHeight(float height);
    // A cell for that many services: the board, the title and its margins.
    static float caculateHeightWithItemCount(long count);

    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<JVCollectionBoardView> boardView();
    const std::vector<JVBoardCollectionCellModel>& dataArray() const { return m_dataArray; }
    double boardHeight() const { return m_boardHeight; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<JVCollectionBoardView> m_boardView;
    std::vector<JVBoardCollectionCellModel> m_dataArray;
    double m_boardHeight { 0 };
};
