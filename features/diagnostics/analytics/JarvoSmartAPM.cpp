/*
 * Connects the analytics core to the request layer. Starting installs two hooks, one that posts a
 * batch of records and one that stamps each record with its common infos, and then starts the
 * core. The body and time helpers are static and keep no state.
 */
#include "features/diagnostics/analytics/JarvoSmartAPM.h"

#include <ctime>
#include <memory>

#include "features/diagnostics/analytics/JVAPM.h"
#include "modulekit/JVClassMethodTable.h"
#include "sdk/base/api/JarvoSmartRequest.h"

JV_REGISTER_CLASS(JarvoSmartAPM);
JV_REGISTER_CLASS_METHOD(JarvoSmartAPM, JVLaunchTaskProtocol::kRunModeSelector, &JarvoSmartAPM::runMode);
JV_REGISTER_CLASS_METHOD(JarvoSmartAPM, JVLaunchTaskProtocol::kPrioritySelector, &JarvoSmartAPM::priority);

void JarvoSmartAPM::startAPM()
{
    // The hooks go in first, so they are already in place for whatever the core does as it starts.
    initAPM();
    JVAPM::start();
}

void JarvoSmartAPM::stopAPM() { JVAPM::stop(); }

void JarvoSmartAPM::initAPM()
{
    setupUpload();
    setCommonInformation();
}

void JarvoSmartAPM::setupUpload()
{
    JVAPM::hook().setUpload([](const std::vector<JVAPMModel>& models, JVAPMHook::UploadCompletion completion) {
        // An empty batch counts as sent, without a request.
        if (models.empty()) {
            completion(Value(), std::nullopt);
            return;
        }
        postData(models, [completion](const Value& result) { completion(result, std::nullopt); },
            [completion](const NSError& error) { completion(Value(), error); });
    });
}

void JarvoSmartAPM::setCommonInformation()
{
    // Expects the record to carry its timestamp in milliseconds and its sessionID already; infos
    // set earlier are replaced.
    JVAPM::hook().setFillCommonInformation([](Value& record) {
        // The session travels with each record, so the cloud can tell one
        // run of the app from the next.
        record.set("infos", Value::dict({ { "env", kEnv }, { "utc", utcStr(record["timestamp"].intValue()) },
            { "session", record["sessionID"] } }));
    });
}

std::string JarvoSmartAPM::utcStr(std::int64_t milliseconds)
{
    // Whole seconds only: 1700000000123 becomes 1700000000, which prints as "2023-11-14 22:13:20".
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    // gmtime_r fills a local struct rather than a shared one, because the hooks may run on any
    // thread.
    std::tm parts {};
    if (!gmtime_r(&seconds, &parts))
        return {};
    char text[32];
    // A four-digit year needs 19 characters and the terminator. strftime returns 0 when the text
    // does not fit, which gives an empty string.
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(text, n);
}

Value JarvoSmartAPM::postBody(const std::vector<JVAPMModel>& models)
{
    Value list = Value::array();
    for (const auto& m : models)
        list.append(m.uploadObject());
    // The list is sent as one JSON string under "data", not as a nested array.
    return Value::dict({ { "data", list.toJSON() } });
}

void JarvoSmartAPM::postData(const std::vector<JVAPMModel>& models, std::function<void(const Value&)> success,
    std::function<void(const NSError&)> failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    // The request object lives until its call has answered.
    request->requestPostDataEncryptWithApiName(kApiName, postBody(models), kApiVersion,
        [request, success](const Value& result) { success(result); },
        [request, failure](const NSError& error) { failure(error); });
}
