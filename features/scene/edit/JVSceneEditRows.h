#pragma once
// The rows of the scene editor, worked out from the session's rule before
// any view exists: which sections stand in which order, the row of each
// condition and action (one row per data point of a device action), the
// texts and heights, and which rows may be deleted or moved. The screen
// only lays the plan out.
//
//   auto plan = JVSceneEditRows::plan(*session->currentSceneModel(), session->sceneType(), adding);
//   for (auto& section : plan) for (auto& row : section.rows) ...
//
// Pure functions of the rule, the device cache and the app's strings; main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVTableViewCellItem;

// One row of the plan. A condition's or action's row, and a card's head,
// placeholder, end or warning, is a view of the table item its builder
// made (JVSmartSceneUtil): the kind and key follow the item's cell class,
// the height, delete and move follow its flags, the texts its customData.
struct JVSceneEditRow {
    enum class Kind {
        ConditionHead,
        Condition,
        ConditionEmpty,
        ConditionEnd,
        ActionHead,
        UnknownExecutor,
        DeviceAction,
        NoticeAction,
        DelayAction,
        SceneAction,
        NotSupported,
        ActionEmpty,
        ActionEnd,
        Name,
        Style,
        HomePageSwitch,
        ValidTime,
        Delete,
        // The note that the scene runs in its gateway; a tap explains it.
        LocalNote,
    };
    // A row of this kind, table key, fixed height and identifier.
    static JVSceneEditRow make(Kind kind, std::string key, double height, std::string identifier)
    {
        JVSceneEditRow r;
        r.kind = kind;
        r.key = std::move(key);
        r.height = height;
        r.identifier = std::move(identifier);
        return r;
    }
    // The row of a built item: its kind by the item's cell class, its
    // height, whether it is deleted (editable, editStyle 1) or moved,
    // its entry from rawModel, its texts from customData.
    static JVSceneEditRow ofItem(const std::shared_ptr<JVTableViewCellItem>& item);
    // The item this row shows, of the class of the cell that shows it.
    std::shared_ptr<JVTableViewCellItem> item;
    Kind kind { Kind::Name };
    // The table key of the row ("condition_item", "action_device", ...).
    std::string key;
    std::string title;
    std::string detail;
    double height { 72 };
    std::shared_ptr<JarvoSmartSceneConditionModel> condition;
    std::shared_ptr<JarvoSmartSceneActionModel> action;
    // The actionDisplayNew entry a device row stands for; "" for the whole action.
    std::string actionShowKey;
    // The entry's index in the rule's conditions or actions; -1 for none.
    std::int64_t index { -1 };
    bool deletable { false };
    bool movable { false };
    // Accessibility identifier, one per row (its buttons add suffixes).
    std::string identifier;
    // The identifier a condition row's kind carries for automation:
    // "auto_conditionlist" (weather), "auto_conditiontimer",
    // "auto_conditiondevice" (every other kind); "" for a geofence, a tap
    // to run and every other row. Rows of one kind share it.
    std::string elementIdentifier;
    // A device action's or condition's look: its picture (a URL or a
    // bundle image), 0.4 when its device or group is gone, the offline
    // note, and the colour its entry sets ("#RRGGBB").
    std::string iconUrl;
    double alpha { 1 };
    std::string badge;
    std::string swatch;
    // The second line in the warning red (a notice whose package ran out).
    bool detailWarns { false };
    // The condition header's add button answers with a refusal: a scene run
    // by a tap takes no other condition.
    bool addRefused { false };
    // The trailing arrow of a condition or action row.
    bool arrow { false };
    // A section head's line under it, parting it from the first entry.
    bool bottomLine { false };
    // The delete row's button stays hidden (only a saved rule has the row).
    bool buttonHidden { false };
    // The local note of a gateway-kept tap-to-run scene (else a local automation's).
    bool localScene { false };
};

struct JVSceneEditSection {
    std::string name;
    double headerHeight { 0 };
    std::vector<JVSceneEditRow> rows;
};

namespace JVSceneEditRows {

// The offline badge's line under an action: 14 high, 8 above it.
inline constexpr double kBadgeHeight = 14, kBadgeGap = 8, kBadgeLine = kBadgeHeight + kBadgeGap;

// A weather condition's "extraInfo" as its picker reopens it: a missing
// "tempUnit" from the user's unit (1 Celsius) or, failing that, from the
// condition's own text; a missing "windSpeedUnit" "m/s".
Value weatherExtraInfo(const JarvoSmartSceneConditionModel& condition, std::int64_t userTempUnit);

// The executors the editor knows how to show.
bool isKnownExecutor(const std::string& executor);

// The text of one actionDisplayNew entry: "name:value", "name" or "name:" for a colour.
std::string entryText(const std::string& key, const Value& entry);
// The entries an action's rows show: its actionDisplayNew, except that a
// colour or white light action without its colour entry (one the cloud
// kept) shows one entry, "<actionId>COLOR_KEY": ["Colour", its "rgba"].
Value shownEntries(const JarvoSmartSceneActionModel& action);

// The device or group name of an action with its room ("Lamp[Kitchen]"),
// else its stored name.
std::string actionTitle(const JarvoSmartSceneActionModel& action);

// Where a row's texts lie in a row `rowWidth` wide: after the icon, before
// the arrow and, while reordering, an action's handle. The plan
// measures its heights at this width, and the screen lays the texts at it.
double textLeft(const JVSceneEditRow& row);
double textWidth(const JVSceneEditRow& row, double rowWidth);
// While the editor's actions are reordered their rows give the handle room
// before the arrow; the editor says when (main thread).
void setReordering(bool reordering);
// The width of the editor's rows on this screen.
double rowWidth();

// A notice's second line: the package-expiry note the cloud attached to a
// call or text message, else the line that says the notice opens the app.
std::string noticeSecondLine(const JarvoSmartSceneActionModel& action);

// The name row grows with the wrapped name (or the prompt for one), never below 72.
double nameRowHeight(const JarvoSmartSceneModel& model);

// A tap-to-run rule, or a panel's gateway scene, shows the home-page switch;
// an automation its effective period.
bool showsSceneSwitch(const JarvoSmartSceneModel& model, std::uint64_t sceneType);

std::string validTimeText(const JarvoSmartSceneModel& model);

std::vector<JVSceneEditRow> actionRows(const JarvoSmartSceneModel& model, std::uint64_t sceneType);
std::vector<JVSceneEditRow> conditionRows(const JarvoSmartSceneModel& model);

// A panel's gateway scene (unless it may use any device) and a gateway's
// own automation (localLinkage) start with the local note.
std::vector<JVSceneEditSection> plan(const JarvoSmartSceneModel& model, std::uint64_t sceneType, bool adding,
    bool allowAllDevices = false);

// The action a row drag from row `fromRow` to row `toRow` of the action
// rows lands on: both as action indexes; nullopt when either row stands for
// no action.
struct Move {
    std::size_t from;
    std::size_t to;
};
std::optional<Move> actionMove(const std::vector<JVSceneEditRow>& rows, std::size_t fromRow, std::size_t toRow);

// A device action without the point of one of its rows (`showKey`, the
// row's actionDisplayNew key, or the point's own key when the rule came
// without texts; a colour entry takes the points no other entry shows); nullptr when nothing of the action would be left, or the
// row stands for the whole action.
std::shared_ptr<JarvoSmartSceneActionModel> withoutPoint(const JarvoSmartSceneActionModel& action, const std::string& showKey);

} // namespace JVSceneEditRows
