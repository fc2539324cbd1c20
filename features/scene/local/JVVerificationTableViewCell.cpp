/*
 * Shows one result line as a mark, a text and an outcome in words, laid out once in the
 * constructor with fixed frames. For each row, render sets all three parts again from the line it
 * is given, so a reused cell keeps nothing of its former row.
 */
#include "features/scene/local/JVVerificationTableViewCell.h"

#include <algorithm>

#include "features/scene/local/JVVerificationView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVVerificationTableViewCell);
JV_INSTANCE_VARIABLES(JVVerificationTableViewCell, m_titleLable, m_titleLable1, m_arrowImageView)

namespace {

std::shared_ptr<UILabel> lineLabel(CGRect frame)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(14));
    l->setTextColor(UIColor::colorWithHex(0x495054));
    l->setFrame(frame);
    return l;
}

} // namespace

JVVerificationTableViewCell::JVVerificationTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // On a 375-wide screen the title gets 170 and the outcome label runs from 217 to 317, inside
    // the 327-wide card that JVVerificationView draws.
    const double titleWidth = std::max(0.0, JV_ScreenWidth() - 205);
    m_titleLable = lineLabel(CGRect::make(37, 10, titleWidth, 20));
    m_titleLable1 = lineLabel(CGRect::make(37 + titleWidth + 10, 10, 100, 20));
    m_arrowImageView = std::make_shared<UIImageView>();
    m_arrowImageView->setFrame(CGRect::make(15, 13, 14, 14));
    contentView()->addSubview(m_titleLable);
    contentView()->addSubview(m_titleLable1);
    contentView()->addSubview(m_arrowImageView);
    m_success = false;
    // Must follow the creation of the image view, which setSuccess dereferences.
    setSuccess(true);
}

void JVVerificationTableViewCell::setSuccess(bool success)
{
    m_success = success;
    m_arrowImageView->setImage(UIImage::imageNamed(success ? kSuccessIcon : kFailIcon));
    m_arrowImageView->setAccessibilityIdentifier(success ? "scene_local_ver_success" : "scene_local_ver_fail");
}

std::string JVVerificationTableViewCell::lineTitle(const JvDeviceDpModel& line)
{
    if (line.devId.empty())
        return line.display;
    // Both entries are read by index below, so a command without exactly a name and a value gives
    // an empty text.
    if (line.commandStr.size() != 2)
        return "";
    auto device = JarvoSmartDevice::deviceWithDeviceId(line.devId);
    auto record = device ? device->deviceModel() : nullptr;
    // A device the home no longer holds has no name to show; its id means
    // nothing to a person.
    std::string room, name = record ? record->name() : std::string();
    // A room is looked up just for positive ids; a failed step leaves its name empty while the
    // rest of the text is still built.
    if (record && record->roomId() > 0 && record->homeId() > 0)
        if (auto found = JarvoSmartRoom::roomWithRoomId(record->roomId(), record->homeId()))
            if (auto model = found->roomModel())
                room = model->name();
    return room + " " + name + " " + line.commandStr[0] + " : " + line.commandStr[1];
}

void JVVerificationTableViewCell::render(const JvDeviceDpModel& line)
{
    setSuccess(line.success);
    // Cleared first, since a line of no device skips the assignment below even when it carries an
    // outcome text.
    m_titleLable1->setText("");
    m_titleLable->setText(lineTitle(line));
    if (!line.devId.empty() && !line.errorText.empty())
        m_titleLable1->setText(line.errorText);
}
