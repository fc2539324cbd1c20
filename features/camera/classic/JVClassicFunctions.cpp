/*
 * Turns a camera's abilities into ordered button lists, translates direction numbers into command
 * values, and works out where grid cells go. The functions keep no state. A pad press can pass
 * through swipeForPad and then ptzValueForSwipe: pad 3 becomes swipe 4, which becomes "0".
 */
#include "features/camera/classic/JVClassicFunctions.h"

namespace JVClassicFunctions {

std::vector<JVCameraButtonModel> previewItems(const JVClassicCameraAbilities& a)
{
    // The order of the pushes is the order of the list. Record and screenshot depend on no
    // ability, so the list is never empty.
    std::vector<JVCameraButtonModel> items;
    if (a.motion)
        items.push_back({ "move", "ipc_panel_button_alarm", "jv_camera_alarm_icon", "jarvo_ipc_preview_move", false });
    if (a.talk)
        items.push_back({ "mic", "ipc_panel_button_speak", "jv_camera_mic_icon", "jarvo_ipc_preview_talk", true });
    if (a.ptz)
        items.push_back({ "arrow", "ipc_panel_button_direction", "jv_camera_arrow_icon", "jarvo_ipc_preview_direction", false });
    items.push_back({ "rec", "ipc_panel_button_record", "jv_camera_rec_icon", "jarvo_ipc_preview_record", true });
    items.push_back({ "photo", "ipc_panel_button_screenshot", "jv_camera_photo_icon", "jarvo_ipc_preview_snap", false });
    if (a.lamp)
        items.push_back({ "bulb", "ipc_panel_button_light", "jv_camera_lamp_icon", "jarvo_ipc_preview_bulb", true });
    if (a.listView)
        items.push_back({ "playback", "pps_flashback", "jv_camera_playback_icon", "jarvo_ipc_preview_playback", false });
    return items;
}

std::vector<JVCameraButtonModel> playbackItems(bool cloudStorage)
{
    std::vector<JVCameraButtonModel> items {
        { "date", "ipc_panel_button_calendar", "jv_camera_date_icon", "jarvo_ipc_playback_date", false },
    };
    if (cloudStorage)
        items.push_back({ "cloud", "ipc_panel_button_cstorage", "jv_camera_cloud_icon", "jarvo_ipc_cloud", false });
    items.push_back({ "rec", "ipc_panel_button_record", "jv_camera_rec_icon", "jarvo_ipc_record", true });
    items.push_back({ "photo", "ipc_panel_button_screenshot", "jv_camera_photo_icon", "jarvo_ipc_snap", false });
    return items;
}

std::string ptzValueForSwipe(unsigned swipe)
{
    // Up (4) has no case of its own: it shares "0" with every number not listed.
    switch (swipe) {
    case 1:
        return "2";
    case 8:
        return "4";
    case 2:
        return "6";
    default:
        return "0";
    }
}

unsigned swipeForPad(unsigned pad)
{
    // Left (1) is covered by the default, as is any unknown number.
    switch (pad) {
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 8;
    default:
        return 2;
    }
}

unsigned reverseDirection(unsigned swipe)
{
    switch (swipe) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 4:
        return 8;
    case 8:
        return 4;
    default:
        return swipe;
    }
}

std::vector<CellFrame> gridFrames(std::size_t count, std::size_t perRow, double screenWidth, double gridHeight)
{
    std::vector<CellFrame> frames;
    // Without this, the remainder and division by perRow below would divide by zero.
    if (perRow == 0)
        return frames;
    // Cells fill row by row. With 4 per row, 320 wide and 160 high, a cell is 80 by 80, and the
    // fifth item (i = 4) gets x 1, y 81 and 78 by 78. Rows after the second run on past the grid's
    // height.
    double cell = screenWidth / double(perRow);
    double row = gridHeight / 2;
    for (std::size_t i = 0; i < count; ++i)
        frames.push_back({ double(i % perRow) * cell + 1, double(i / perRow) * row + 1, cell - 2, row - 2 });
    return frames;
}

double gridContentHeight(std::size_t count, std::size_t perRow, double gridHeight)
{
    if (perRow == 0)
        return 0;
    // Adding perRow - 1 rounds the row count up: at 4 per row, 5 items need 2 rows and 9 need 3,
    // which is one and a half grid heights. No items give 0.
    return double((count + perRow - 1) / perRow) * gridHeight / 2;
}

} // namespace JVClassicFunctions
