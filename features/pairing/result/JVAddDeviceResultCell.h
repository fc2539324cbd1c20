#pragma once
// JVAddDeviceResultCell: the row of room chips under an added device on a
// pairing result list. One chip per room of the home, in the home's order,
// wrapping onto new rows; a tap chooses that room, a tap on the chosen one
// chooses none, so a device goes into one room at most. A table's cell,
// reused under its class name:
//
//   auto cell = JVActivatorBaseCell::cellWithTableView<JVAddDeviceResultCell>(table, indexPath);
//   cell->setOnSelect([](std::int64_t index) { ... });   // -1: none
//   cell->setResultModel(result);
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/pairing/flow/JVActivatorBaseCell.h"
#include "features/pairing/model/JVPairingModels.h"
#include "platform/uikit/geometry/CGRect.h"

class UIButton;

class JVAddDeviceResultCell : public JVActivatorBaseCell {
    JV_CLASS(JVAddDeviceResultCell, JVActivatorBaseCell)
public:
    JVAddDeviceResultCell();
    JVAddDeviceResultCell(UITableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<JVAddDeviceResultCell> make();
    // Every chip of every device carries this identifier; the row names its device.
    static constexpr const char* kChipIdentifier = "succeed_room_list";

    void setResultModel(const JVAddDeviceResultModel& model);
    const JVAddDeviceResultModel& resultModel() const { return m_model; }
    void setOnSelect(std::function<void(std::int64_t index)> select) { m_onSelect = std::move(select); }
    const std::vector<std::shared_ptr<UIButton>>& itemArr() const { return m_itemArr; }
    void btnClick(UIButton& chip);

    // Where chips of these title widths go on a screen that wide, in
    // points (`unit`: the screen width over 375).
    static std::vector<CGRect> chipFrames(const std::vector<double>& titleWidths, double screenWidth, double unit);
    // The row's height: down to the last chip's bottom, 0 without rooms.
    double contentHeight() const;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> getBtn(std::size_t index, const std::string& title);
    void styleChip(UIButton& chip, bool selected);

    JVAddDeviceResultModel m_model;
    std::vector<std::shared_ptr<UIButton>> m_itemArr;
    std::function<void(std::int64_t)> m_onSelect;
};
