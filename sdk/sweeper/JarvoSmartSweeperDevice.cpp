#include "sdk/sweeper/JarvoSmartSweeperDevice.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/sweeper/JVSweeperSignedDownload.h"
#include "sdk/sweeper/JarvoSmartFileDownload.h"
#include "sdk/sweeper/JarvoSmartSweeper.h"

JV_REGISTER_CLASS(JarvoSmartSweeperDevice);

namespace {

// Forwards the robot's protocols to its device object, held weakly.
class SweeperDeviceProxy : public JarvoSmartDeviceDelegate {
public:
    explicit SweeperDeviceProxy(std::weak_ptr<JarvoSmartSweeperDevice> device) : m_device(std::move(device)) { }
    void device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel& message) override
    {
        if (auto device = m_device.lock())
            device->mqttMessage(message);
    }

private:
    std::weak_ptr<JarvoSmartSweeperDevice> m_device;
};

template<class... Args> auto errorOr(std::function<void(Args...)> success, std::function<void(const NSError&)> failure)
{
    return [success, failure](std::optional<NSError> error, Args... args) {
        if (error) {
            if (failure)
                failure(*error);
        } else if (success) {
            success(args...);
        }
    };
}

} // namespace

bool JarvoSmartSweeperDevice::initWithDeviceId(const std::string& devId)
{
    if (!JarvoSmartDevice::initWithDeviceId(devId))
        return false;
    m_proxy = std::make_shared<SweeperDeviceProxy>(sharedFromThis<JarvoSmartSweeperDevice>());
    addDelegate(m_proxy, JarvoSmartSweeper::kMapProtocol);
    addDelegate(m_proxy, JarvoSmartFileDownload::kStateProtocol);
    return true;
}

JarvoSmartSweeperDevice::~JarvoSmartSweeperDevice() = default;

std::shared_ptr<JarvoSmartSweepDeviceDelegate> JarvoSmartSweeperDevice::sweepDelegate() const
{
    return std::dynamic_pointer_cast<JarvoSmartSweepDeviceDelegate>(delegate());
}

std::shared_ptr<JVSweeperDeviceService> JarvoSmartSweeperDevice::sweeperService()
{
    if (!m_service)
        m_service = std::make_shared<JVSweeperDeviceService>();
    return m_service;
}

std::shared_ptr<JarvoSmartDataTransfer> JarvoSmartSweeperDevice::dataTransfer()
{
    if (!m_transfer)
        m_transfer = JarvoSmartDataTransfer::create();
    return m_transfer;
}

void JarvoSmartSweeperDevice::setTransferDelegate(const std::shared_ptr<JarvoSmartDataTransferDelegate>& delegate)
{
    m_transferDelegate = delegate;
    dataTransfer()->setDelegate(delegate);
}

void JarvoSmartSweeperDevice::subscribeDeviceDataTransfer() { dataTransfer()->subscribeDeviceWithDevId(devId()); }

void JarvoSmartSweeperDevice::unsubscribeDeviceDataTransfer() { dataTransfer()->unsubscribeDeviceWithDevId(devId()); }

std::int64_t JarvoSmartSweeperDevice::homeId() const
{
    auto model = deviceModel();
    return model ? model->homeId() : 0;
}

void JarvoSmartSweeperDevice::updateStorageConfigWithSuccess(ConfigSuccess success, Failure failure)
{
    auto weak = weakFromThis<JarvoSmartSweeperDevice>();
    sweeperService()->getStorageConfigWithDevId(devId(),
        [weak, success, failure](std::optional<JarvoSmartSweeperConfigModel> config, std::optional<NSError> error) {
            if (error) {
                if (failure)
                    failure(*error);
                return;
            }
            if (auto self = weak.lock())
                self->m_config = config;
            if (success)
                success(config ? config->bucket : std::string(), config ? config->pathConfig : Value());
        });
}

void JarvoSmartSweeperDevice::updateCloudConfigWithSuccess(BucketSuccess success, Failure failure)
{
    updateStorageConfigWithSuccess(
        [success](const std::string& bucket, const Value&) {
            if (success)
                success(bucket);
        },
        std::move(failure));
}

void JarvoSmartSweeperDevice::initCloudConfigWithSuccess(BucketSuccess success, Failure failure)
{
    updateCloudConfigWithSuccess(std::move(success), std::move(failure));
}

std::optional<std::string> JarvoSmartSweeperDevice::getCloudFileDownloadURLWithBucket(const std::string&,
    const std::string& path) const
{
    auto url = JVSweeperSignedDownload::address(m_config, {}, path);
    if (!url)
        return std::nullopt;
    return url->substr(std::string_view("https://").size());
}

void JarvoSmartSweeperDevice::getSweeperDataWithBucket(const std::string&, const std::string& path,
    DataSuccess success, Failure failure)
{
    auto weak = weakFromThis<JarvoSmartSweeperDevice>();
    JVSweeperSignedDownload::start(sweeperService(),
        [weak]() -> std::optional<JarvoSmartSweeperConfigModel> {
            auto self = weak.lock();
            return self ? self->m_config : std::nullopt;
        },
        [weak](std::function<void(std::optional<NSError>)> done) {
            auto self = weak.lock();
            if (!self)
                return done(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "URL not be a nil"));
            self->updateStorageConfigWithSuccess([done](const std::string&, const Value&) { done(std::nullopt); },
                [done](const NSError& error) { done(error); });
        },
        {}, path, [success, failure](const Bytes& data, std::optional<NSError> error) {
            if (error) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success(data);
            }
        });
}

void JarvoSmartSweeperDevice::getSweeperCurrentPathWithSuccess(PathsSuccess success, Failure failure)
{
    auto weak = weakFromThis<JarvoSmartSweeperDevice>();
    updateStorageConfigWithSuccess(
        [weak, success, failure](const std::string& bucket, const Value& pathConfig) {
            auto self = weak.lock();
            if (!self || !self->m_config) {
                if (failure)
                    failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no storage configuration"));
                return;
            }
            std::string common = pathConfig["common"].stringValue();
            if (success)
                success(bucket, Value::dict({ { kCurrentLayoutKey, common + JarvoSmartSweeper::kLayoutSuffix },
                                    { kCurrentRouteKey, common + JarvoSmartSweeper::kRouteSuffix } }));
        },
        std::move(failure));
}

void JarvoSmartSweeperDevice::list(const std::string& fileType, std::uint64_t limit, std::uint64_t offset,
    std::int64_t startTime, std::int64_t endTime, ListSuccess success, Failure failure)
{
    sweeperService()->getCommonFileListWithDevId(devId(), homeId(), limit, offset, startTime, endTime, fileType, "1.0",
        [success, failure](std::vector<JarvoSmartSweeperHistoryModel> list, std::uint64_t total,
            std::optional<NSError> error) {
            if (error) {
                if (failure)
                    failure(*error);
            } else if (success) {
                success(std::move(list), total);
            }
        });
}

void JarvoSmartSweeperDevice::getSweeperHistoryDataWithLimit(std::uint64_t limit, std::uint64_t offset,
    std::int64_t startTime, std::int64_t endTime, ListSuccess success, Failure failure)
{
    list("pic", limit, offset, startTime, endTime, std::move(success), std::move(failure));
}

void JarvoSmartSweeperDevice::getSweeperMultiHistoryDataWithLimit(std::uint64_t limit, std::uint64_t offset,
    std::int64_t startTime, std::int64_t endTime, ListSuccess success, Failure failure)
{
    list("collect_recode", limit, offset, startTime, endTime, std::move(success), std::move(failure));
}

void JarvoSmartSweeperDevice::removeSweeperHistoryDataWithFileIds(const std::vector<std::string>& fileIds,
    Done success, Failure failure)
{
    sweeperService()->removeHistoryDataWithDevId(devId(), fileIds, "1.0", errorOr<>(success, failure));
}

void JarvoSmartSweeperDevice::removeAll(const std::string& fileType, Done success, Failure failure)
{
    sweeperService()->removeAllHistoryDataWithDevId(devId(), homeId(), fileType, "1.0", errorOr<>(success, failure));
}

void JarvoSmartSweeperDevice::removeAllHistoryDataWithSuccess(Done success, Failure failure)
{
    removeAll("pic", std::move(success), std::move(failure));
}

void JarvoSmartSweeperDevice::removeAllMultiHistoryDataWithSuccess(Done success, Failure failure)
{
    removeAll("collect_recode", std::move(success), std::move(failure));
}

void JarvoSmartSweeperDevice::getFileDownloadInfoWithSuccess(
    std::function<void(std::vector<JarvoSmartFileDownloadModel>)> success, Failure failure)
{
    sweeperService()->getFileDownloadInfoWithDevId(devId(),
        [success, failure](std::vector<JarvoSmartFileDownloadModel> list, std::optional<NSError> error) {
            errorOr<std::vector<JarvoSmartFileDownloadModel>>(success, failure)(error, std::move(list));
        });
}

void JarvoSmartSweeperDevice::downloadFileWithFileId(const std::string& fileId,
    std::function<void(const Value&)> success, Failure failure)
{
    sweeperService()->downloadFileWithDevId(devId(), fileId, [success, failure](const Value& result, std::optional<NSError> error) {
        errorOr<const Value&>(success, failure)(error, result);
    });
}

void JarvoSmartSweeperDevice::getFileDownloadRateWithSuccess(std::function<void(JarvoSmartFileDownloadRateModel)> success,
    Failure failure)
{
    sweeperService()->getFileDownloadRateWithDevId(devId(),
        [success, failure](std::optional<JarvoSmartFileDownloadRateModel> rate, std::optional<NSError> error) {
            if (error || !rate) {
                if (failure)
                    failure(error ? *error : jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no download state"));
            } else if (success) {
                success(*rate);
            }
        });
}

void JarvoSmartSweeperDevice::mqttMessage(const JarvoSmartMQTTMessageModel& message)
{
    if (message.devId != devId() || !message.data.isDictionary())
        return;
    auto delegate = sweepDelegate();
    if (!delegate)
        return;
    if (message.protocol == JarvoSmartFileDownload::kStateProtocol) {
        auto state = JarvoSmartDownloadState::fromMessage(message.data);
        if (!state || !delegate->respondsTo_sweeperDevice_type_downloadStatus())
            return;
        delegate->sweeperDevice_type_downloadStatus(*this, state->type, state->status);
        if (state->rate && delegate->respondsTo_sweeperDevice_type_downloadProgress())
            delegate->sweeperDevice_type_downloadProgress(*this, state->type, *state->rate);
        return;
    }
    if (message.protocol != JarvoSmartSweeper::kMapProtocol)
        return;
    JarvoSmartSweeperMQTTMessage notice { message.data["mapId"].stringValue(),
        static_cast<std::uint64_t>(message.data["mapType"].intValue()), message.data["mapPath"].stringValue() };
    if (delegate->respondsTo_sweeperDevice_didReceiveMessage())
        delegate->sweeperDevice_didReceiveMessage(*this, notice);
    if (!m_autoDownload || !delegate->respondsTo_sweeperDevice_didReceiveMessage_downloadData_downloadError())
        return;
    auto weak = weakFromThis<JarvoSmartSweeperDevice>();
    getSweeperDataWithBucket({}, notice.mapPath,
        [weak, notice](const Bytes& data) {
            auto self = weak.lock();
            auto d = self ? self->sweepDelegate() : nullptr;
            if (d)
                d->sweeperDevice_didReceiveMessage_downloadData_downloadError(*self, notice, data, std::nullopt);
        },
        [weak, notice](const NSError& error) {
            auto self = weak.lock();
            auto d = self ? self->sweepDelegate() : nullptr;
            if (d)
                d->sweeperDevice_didReceiveMessage_downloadData_downloadError(*self, notice, {}, error);
        });
}
