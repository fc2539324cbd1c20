// The live panel's readers of what a camera reports: memory-point answers
// and records (data point 178, the cloud's list), the cruise window and
// mode (176, 177), and the presenter's dispatch of any report.

#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "features/camera/live/ptz/JVCameraFocusPointModel.h"
#include "features/camera/live/ptz/JVCameraFocusPointNameDialog.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// An answer gives a refusal of 10001 or more, or none; a list gives one
// record per dictionary, sorted by mpId as text.
int cameraFocusPoint(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto error = JVCameraFocusPointCommand::onFocusPointResponse(Value(text)))
        JV_FUZZ_CHECK(error->code() >= JVCameraFocusPointCommand::kFirstRefusal);
    Value list = Value::fromJSON(text).value_or(Value());
    auto points = JVCameraFocusPointModel::modelsWithDictArray(list);
    std::size_t dictionaries = 0;
    for (const auto& item : list.arrayValue())
        dictionaries += item.isDictionary() ? 1 : 0;
    JV_FUZZ_CHECK(points.size() == dictionaries);
    JVCameraFocusPointModel::sortByMpId(points);
    for (std::size_t i = 1; i < points.size(); ++i)
        JV_FUZZ_CHECK(!(points[i].mpId < points[i - 1].mpId));
    // Only an add or a delete answer changes the list; a refused name is empty or long.
    if (JVCameraFocusPointCommand::reportChangesList(Value::dict({ { "178", text } }))) {
        Value answer = Value::fromJSON(text).value_or(Value());
        JV_FUZZ_CHECK(answer.isDictionary() && answer["type"].intValue() != JVCameraFocusPointCommand::kTypeGoTo);
    }
    if (!JVCameraFocusPointNameDialog::refusalOfName(text))
        JV_FUZZ_CHECK(!text.empty() && text.size() <= 4 * JVCameraFocusPointNameDialog::kMaxLength);
    // What the app sends back parses as the command it is.
    Value deleted = Value::fromJSON(JVCameraFocusPointCommand::deleteText(points)).value_or(Value());
    JV_FUZZ_CHECK(deleted["data"]["num"].intValue() == std::int64_t(points.size()));
    return 0;
}

// A window read from 177 has both times; a valid one survives its own text
// and its display text; the writes of any choice end with the mode's.
int cameraCruiseWindow(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto window = JVCameraCruiseWindow::fromDPValue(Value(text));
    if (window) {
        JV_FUZZ_CHECK(!window->start.empty() && !window->end.empty());
        JV_FUZZ_CHECK(JVCameraCruiseWindow::fromDPValue(Value(window->dpText())) == window);
        if (window->isValid())
            JV_FUZZ_CHECK(JVCameraCruiseWindow::fromDisplayText(window->displayText()) == window);
    }
    if (auto shown = JVCameraCruiseWindow::fromDisplayText(text))
        JV_FUZZ_CHECK(shown->isValid() && shown->displayText() == text);
    std::int64_t mode = JVCameraCruiseTimeMode::fromDPValue(Value(text));
    JVCameraCruiseWindow chosen = window.value_or(JVCameraCruiseWindow { "08:00", "18:00" });
    for (std::int64_t choice : { 0, 1 }) {
        auto writes = JVCameraCruiseTimeMode::writes(mode, window, choice, chosen);
        if (!writes) {
            JV_FUZZ_CHECK(choice == 1 && !chosen.isValid());
            continue;
        }
        JV_FUZZ_CHECK(writes->size() <= 2);
        if (writes->size() == 2)
            JV_FUZZ_CHECK((*writes)[0].first == "177" && (*writes)[1].first == "176");
    }
    return 0;
}

// Any report leaves the presenter in states it has names for.
int cameraPresenterReport(const std::uint8_t* data, std::size_t size)
{
    static std::shared_ptr<JVCameraPresenter> presenter = [] {
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "fuzz-cam" }, { "name", "Cam" },
                                    { "localKey", "0123456789abcdef" }, { "isOnline", true } })) },
            1);
        cache->drain();
        return JVCameraPresenter::initWithDevid("fuzz-cam");
    }();
    Value dps = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size)).value_or(Value());
    if (!dps.isDictionary())
        return 0;
    presenter->setPlayMode(size % 3);
    presenter->cameraDPDidUpdate(*presenter->dpManager(), dps);
    JV_FUZZ_CHECK(presenter->connectState() <= JVCameraConnectStateWoken);
    JV_FUZZ_CHECK(presenter->playbackState() <= JVCameraPlaybackStateFinished);
    return 0;
}

} // namespace jvfuzz
