#pragma once
// A central of the test's own that only listens: it counts the reports the
// air repeats for each advertiser, so a test that wants "a while later,
// after more advertising" waits for those reports instead of a fixed time.
// The air repeats its reports to every scanner in the same round, so once
// the bystander has heard each advertiser `times` times, the app's central
// has had at least `times - 1` of them long since.
//
//   bleairtest::Bystander ears;
//   ASSERT_TRUE(ears.heardEachAtLeast(2, 3));

#include <map>
#include <memory>
#include <string>

#include "platform/bluetooth/CBCentralManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"

namespace bleairtest {

class Bystander {
public:
    Bystander()
    {
        m_central = CBCentralManager::create(m_counts, DispatchQueue::main());
        NSRunLoop::runUntil([&] { return m_central->state() == CBManagerState::PoweredOn; }, 20.0);
        m_central->scanForPeripheralsWithServices({});
    }
    ~Bystander()
    {
        m_central->stopScan();
        m_central.reset();
        NSRunLoop::runUntilIdle();
    }

    // Runs the main queue until `addresses` advertisers were each heard
    // `times` times (bounded), then until the air is quiet.
    bool heardEachAtLeast(std::size_t addresses, int times, double seconds = 20.0)
    {
        bool heard = NSRunLoop::runUntil([&] {
            std::size_t enough = 0;
            for (const auto& [address, n] : m_counts->heard)
                enough += n >= times ? 1 : 0;
            return enough >= addresses;
        }, seconds);
        NSRunLoop::runUntil([] { return PeerActivity::runningCount(PeerLink::Air) == 0; }, seconds);
        NSRunLoop::runUntilIdle();
        return heard;
    }

private:
    struct Counts : CBCentralManagerDelegate {
        std::map<std::string, int> heard;
        void centralManager_didDiscoverPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>& p, const Value&, int) override
        {
            ++heard[p->identifier()];
        }
    };
    std::shared_ptr<Counts> m_counts = std::make_shared<Counts>();
    std::shared_ptr<CBCentralManager> m_central;
};

}
