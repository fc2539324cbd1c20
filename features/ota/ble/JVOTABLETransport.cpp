#include "features/ota/ble/JVOTABLETransport.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"

namespace {

class UnavailableTransport : public JVOTABLETransport {
public:
    bool isPoweredOn() const override { return true; }
    bool meshIsLogin() const override { return false; }
    bool sigMeshIsLogin() const override { return false; }
    void sendOTAPack(const std::string&, const std::string&, const Bytes&, unsigned, const std::string&, Done,
        Failure failure) override
    {
        fail(std::move(failure), "Bluetooth LE");
    }
    void startMeshScan(std::uint32_t) override { }
    void sendMeshOTAPack(std::int64_t, const std::string&, const Bytes&, Done, Failure failure) override
    {
        fail(std::move(failure), "Bluetooth mesh");
    }
    void prepareSigMeshOTA(const std::string&) override { }
    void sendSigMeshOTAPack(const Bytes&, const std::string&, Done, Failure failure) override
    {
        fail(std::move(failure), "Bluetooth SIG mesh");
    }

private:
    static void fail(Failure failure, const std::string& what)
    {
        NSError error = jvsdk_errorWithErrorCode(JVSDKErrorCommon, what + " is not available yet");
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
    }
};

} // namespace

std::shared_ptr<JVOTABLETransport> unavailableTransport()
{
    return std::make_shared<UnavailableTransport>();
}
