#include "sdk/sweeper/JarvoSmartFileDownload.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::optional<JarvoSmartDownloadState> JarvoSmartDownloadState::fromMessage(const Value& data)
{
    if (!data.isDictionary() || !data["data"].isDictionary())
        return std::nullopt;
    const Value& type = data["type"];
    JarvoSmartDownloadState state;
    state.type = type.isString() ? type.stringValue() : type.isNil() ? std::string() : type.toJSON();
    const Value& inner = data["data"];
    switch (inner["status"].intValue()) {
    case 1:
        state.status = 1;
        if (inner.contains("rate"))
            state.rate = inner["rate"].intValue();
        return state;
    case 2:
        state.status = 2;
        return state;
    case -1:
        state.status = 3;
        return state;
    default:
        return std::nullopt;
    }
}

std::shared_ptr<JarvoSmartFileDownload> JarvoSmartFileDownload::fileDownloadWithDeviceId(const std::string& devId)
{
    auto download = std::make_shared<JarvoSmartFileDownload>();
    download->m_devId = devId;
    download->m_device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
    if (download->m_device)
        download->m_device->addDelegate(download, kStateProtocol);
    return download;
}

JarvoSmartFileDownload::~JarvoSmartFileDownload()
{
    if (m_device)
        m_device->removeDelegate(nullptr, kStateProtocol);
}

std::shared_ptr<JVSweeperDeviceService> JarvoSmartFileDownload::request()
{
    if (!m_request)
        m_request = std::make_shared<JVSweeperDeviceService>();
    return m_request;
}

bool JarvoSmartFileDownload::refuseWithoutDevice(const std::function<void(const NSError&)>& failure) const
{
    if (!m_devId.empty())
        return false;
    DispatchQueue::main()->async([failure] {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "devId is nil."));
    });
    return true;
}

void JarvoSmartFileDownload::getFileDownloadInfoWithSuccess(
    std::function<void(std::vector<JarvoSmartFileDownloadModel>)> success, std::function<void(const NSError&)> failure)
{
    if (refuseWithoutDevice(failure))
        return;
    request()->getFileDownloadInfoWithDevId(m_devId,
        [success, failure](std::vector<JarvoSmartFileDownloadModel> list, std::optional<NSError> error) {
            if (error) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success(std::move(list));
            }
        });
}

void JarvoSmartFileDownload::downloadFileWithFileId(const std::string& fileId, std::function<void(const Value&)> success,
    std::function<void(const NSError&)> failure)
{
    if (refuseWithoutDevice(failure))
        return;
    request()->downloadFileWithDevId(m_devId, fileId, [success, failure](const Value& result, std::optional<NSError> error) {
        if (error) {
            if (failure)
                failure(*error);
        } else if (success) {
            success(result);
        }
    });
}

void JarvoSmartFileDownload::getFileDownloadRateWithSuccess(std::function<void(JarvoSmartFileDownloadRateModel)> success,
    std::function<void(const NSError&)> failure)
{
    if (refuseWithoutDevice(failure))
        return;
    request()->getFileDownloadRateWithDevId(m_devId,
        [success, failure](std::optional<JarvoSmartFileDownloadRateModel> rate, std::optional<NSError> error) {
            if (error) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success(*rate);
            }
        });
}

void JarvoSmartFileDownload::device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel& message)
{
    if (message.protocol != kStateProtocol || message.devId != m_devId)
        return;
    auto state = JarvoSmartDownloadState::fromMessage(message.data);
    auto delegate = m_delegate.lock();
    if (!state || !delegate || !delegate->respondsTo_fileDownloadUpgrade_type_status())
        return;
    delegate->fileDownloadUpgrade_type_status(*this, state->type, state->status);
    if (state->rate && delegate->respondsTo_fileDownloadUpgrade_type_progress())
        delegate->fileDownloadUpgrade_type_progress(*this, state->type, *state->rate);
}
