#include "sdk/sweeper/JarvoSmartSweeper.h"

#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/sweeper/JVSweeperSignedDownload.h"
#include "sdk/sweeper/JarvoCloudSignatureTools.h"

namespace {

void sweeperOnMain(std::function<void()> task)
{
    if (DispatchQueue::isMainThread())
        task();
    else
        DispatchQueue::main()->async(std::move(task));
}

NSError invalidDevId() { return jvsdk_errorWithErrorCode(JVSDKErrorCommon, "Invalid devId"); }

} // namespace

std::shared_ptr<JarvoSmartSweeper> JarvoSmartSweeper::create() { return std::make_shared<JarvoSmartSweeper>(Private {}); }

std::shared_ptr<JarvoSmartSweeper> JarvoSmartSweeper::createWithDevId(const std::string& devId)
{
    auto sweeper = create();
    sweeper->m_devId = devId;
    sweeper->m_device = JarvoSmartDevice::deviceWithDeviceId(devId);
    return sweeper;
}

JarvoSmartSweeper::~JarvoSmartSweeper()
{
    // The registration is held weakly; dropping it leaves no dead entry.
    if (m_device && m_registered)
        m_device->removeDelegate(nullptr, kMapProtocol);
}

void JarvoSmartSweeper::setDelegate(const std::shared_ptr<JarvoSmartSweeperDelegate>& delegate)
{
    m_delegate = delegate;
    m_delegateFlag.didReciveDataWithDevIdAndMapTypeAndMapPath = delegate && delegate->respondsTo_sweeper_didReciveDataWithDevId_mapType_mapPath();
    m_delegateFlag.didReciveDataWithDevIdAndMessage = delegate && delegate->respondsTo_sweeper_didReciveDataWithDevId_message();
    m_delegateFlag.didReciveDataWithDevIdAndMapData = delegate && delegate->respondsTo_sweeper_didReciveDataWithDevId_mapType_mapData_error();
}

std::shared_ptr<JVSweeperDeviceService> JarvoSmartSweeper::request()
{
    if (!m_request)
        m_request = std::make_shared<JVSweeperDeviceService>();
    return m_request;
}

void JarvoSmartSweeper::initCloudConfigWithDevId(const std::string& devId, BucketCompletion complete)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device) {
        sweeperOnMain([complete] {
            if (complete)
                complete(std::nullopt, invalidDevId());
        });
        return;
    }
    if (m_device && m_registered && m_device->devId() != devId) {
        m_device->removeDelegate(shared_from_this(), kMapProtocol);
        m_registered = false;
    }
    m_devId = devId;
    m_device = device;
    m_device->addDelegate(shared_from_this(), kMapProtocol);
    m_registered = true;
    loadConfig(std::move(complete));
}

void JarvoSmartSweeper::loadConfig(BucketCompletion complete)
{
    std::weak_ptr<JarvoSmartSweeper> weak = weak_from_this();
    std::string devId = m_devId;
    request()->getStorageConfigWithDevId(devId,
        [weak, devId, complete](std::optional<JarvoSmartSweeperConfigModel> config, std::optional<NSError> error) {
            auto self = weak.lock();
            // An answer for a device switched away from is not this one's.
            if (self && self->m_devId == devId)
                self->m_config = error ? std::nullopt : config;
            if (!complete)
                return;
            if (error)
                return complete(std::nullopt, error);
            complete(config ? std::optional<std::string>(config->bucket) : std::nullopt, std::nullopt);
        });
}

std::optional<std::string> JarvoSmartSweeper::getCloudFileUrlWithBucket(const std::string& bucket,
    const std::string& path) const
{
    if (!m_config || path.empty())
        return std::nullopt;
    JarvoSmartSweeperConfigModel config = *m_config;
    if (!bucket.empty())
        config.bucket = bucket;
    auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath(path, config, jvsdk_serverTimeIntervalSince1970());
    if (!url)
        return std::nullopt;
    return *url;
}

void JarvoSmartSweeper::getSweeperDataWithBucket(const std::string& bucket, const std::string& path,
    DataCompletion complete)
{
    std::weak_ptr<JarvoSmartSweeper> weak = weak_from_this();
    JVSweeperSignedDownload::Renewal renew;
    if (!m_devId.empty())
        renew = [weak](std::function<void(std::optional<NSError>)> done) {
            auto self = weak.lock();
            if (!self)
                return done(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "URL not be a nil"));
            self->loadConfig([done](std::optional<std::string>, std::optional<NSError> error) { done(error); });
        };
    JVSweeperSignedDownload::start(request(),
        [weak]() -> std::optional<JarvoSmartSweeperConfigModel> {
            auto self = weak.lock();
            return self ? self->m_config : std::nullopt;
        },
        std::move(renew), bucket, path, std::move(complete));
}

Value JarvoSmartSweeper::currentPaths(const JarvoSmartSweeperConfigModel& config)
{
    std::string common = config.commonFolder();
    return Value::dict({ { "mapPath", common + kLayoutSuffix }, { "routePath", common + kRouteSuffix } });
}

void JarvoSmartSweeper::getSweeperCurrentPathWithDevId(const std::string& devId, PathsSuccess success,
    Failure failure)
{
    if (m_config) {
        if (success)
            success(currentPaths(*m_config));
        return;
    }
    std::weak_ptr<JarvoSmartSweeper> weak = weak_from_this();
    updateCloudConfigWithDevId(devId, [weak, success, failure](std::optional<std::string>, std::optional<NSError> error) {
        auto self = weak.lock();
        if (self && self->m_config && !error) {
            if (success)
                success(currentPaths(*self->m_config));
            return;
        }
        if (failure)
            failure(error ? *error : jvsdk_errorWithErrorCode(JVSDKErrorCommon, "no storage configuration"));
    });
}

void JarvoSmartSweeper::getSweeperCurrentPathWithDevId(const std::string& devId, PathsCompletion complete)
{
    getSweeperCurrentPathWithDevId(devId,
        [complete](const Value& paths) {
            if (complete)
                complete(paths["mapPath"].stringValue(), paths["routePath"].stringValue(), std::nullopt);
        },
        [complete](const NSError& error) {
            if (complete)
                complete(std::nullopt, std::nullopt, error);
        });
}

void JarvoSmartSweeper::getSweeperFileListWithDevId(const std::string& devId, std::uint64_t limit,
    std::uint64_t offset, std::int64_t startTime, std::int64_t endTime, const std::string& fileType,
    const std::string& version, ListSuccess success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device) {
        sweeperOnMain([failure] {
            if (failure)
                failure(invalidDevId());
        });
        return;
    }
    auto model = device->deviceModel();
    std::int64_t homeId = model ? model->homeId() : 0;
    request()->getCommonFileListWithDevId(devId, homeId, limit, offset, startTime, endTime, fileType, version,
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

void JarvoSmartSweeper::getSweeperHistoryDataWithDevId(const std::string& devId, std::uint64_t limit,
    std::uint64_t offset, ListCompletion complete)
{
    getSweeperHistoryDataWithDevId(devId, limit, offset, -1, -1, std::move(complete));
}

void JarvoSmartSweeper::getSweeperHistoryDataWithDevId(const std::string& devId, std::uint64_t limit,
    std::uint64_t offset, std::int64_t startTime, std::int64_t endTime, ListCompletion complete)
{
    getSweeperFileListWithDevId(devId, limit, offset, startTime, endTime, "pic", "1.0",
        [complete](std::vector<JarvoSmartSweeperHistoryModel> list, std::uint64_t total) {
            if (complete)
                complete(std::move(list), total, std::nullopt);
        },
        [complete](const NSError& error) {
            if (complete)
                complete({}, 0, error);
        });
}

void JarvoSmartSweeper::getSweeperMultiHistoryDataWithDevId(const std::string& devId, std::uint64_t limit,
    std::uint64_t offset, ListSuccess success, Failure failure)
{
    getSweeperMultiHistoryDataWithDevId(devId, limit, offset, -1, -1, std::move(success), std::move(failure));
}

void JarvoSmartSweeper::getSweeperMultiHistoryDataWithDevId(const std::string& devId, std::uint64_t limit,
    std::uint64_t offset, std::int64_t startTime, std::int64_t endTime, ListSuccess success, Failure failure)
{
    getSweeperFileListWithDevId(devId, limit, offset, startTime, endTime, "collect_recode", "1.0", std::move(success),
        std::move(failure));
}

void JarvoSmartSweeper::deleteHistoryDataWithDevId(const std::string& devId, const std::vector<std::string>& fileIds,
    const std::string& version, ErrorCompletion complete)
{
    if (devId.empty()) {
        sweeperOnMain([complete] {
            if (complete)
                complete(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "devId is nil."));
        });
        return;
    }
    request()->removeHistoryDataWithDevId(devId, fileIds, version, std::move(complete));
}

void JarvoSmartSweeper::deleteAllHistoryDataWithDevId(const std::string& devId, const std::string& fileType,
    const std::string& version, ErrorCompletion complete)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device) {
        sweeperOnMain([complete] {
            if (complete)
                complete(invalidDevId());
        });
        return;
    }
    auto model = device->deviceModel();
    request()->removeAllHistoryDataWithDevId(devId, model ? model->homeId() : 0, fileType, version,
        std::move(complete));
}

void JarvoSmartSweeper::device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel& message)
{
    if (message.protocol != kMapProtocol || m_devId.empty() || message.devId != m_devId)
        return;
    if (!message.data.isDictionary())
        return;
    std::int64_t mapType = message.data["mapType"].intValue();
    std::string mapPath = message.data["mapPath"].stringValue();
    std::string devId = message.devId;
    if (m_delegateFlag.didReciveDataWithDevIdAndMapTypeAndMapPath)
        if (auto delegate = m_delegate.lock())
            delegate->sweeper_didReciveDataWithDevId_mapType_mapPath(*this, devId, mapType, mapPath);
    if (m_delegateFlag.didReciveDataWithDevIdAndMessage)
        if (auto delegate = m_delegate.lock())
            delegate->sweeper_didReciveDataWithDevId_message(*this, devId, message.data);
    if (!m_autoDownload)
        return;
    std::weak_ptr<JarvoSmartSweeper> weak = weak_from_this();
    getSweeperDataWithBucket(m_config ? m_config->bucket : std::string(), mapPath,
        [weak, devId, mapType](const Bytes& data, std::optional<NSError> error) {
            auto self = weak.lock();
            if (!self || !self->m_delegateFlag.didReciveDataWithDevIdAndMapData)
                return;
            if (auto delegate = self->m_delegate.lock())
                delegate->sweeper_didReciveDataWithDevId_mapType_mapData_error(*self, devId, mapType, data, error);
        });
}
