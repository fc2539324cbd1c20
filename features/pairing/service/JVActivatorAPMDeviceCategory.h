#pragma once
// JVActivatorAPMDeviceCategory: the timed analytics event of one pairing
// run chosen from the product catalogue. The first product tap of a visit
// to the catalogue begins it, later taps add a step, and handing the
// Wi-Fi network over to the pairing run ends it. The events go to the
// timed-event service registered for "JarvoSmartAPMTrackProtocol"; with
// none registered nothing is recorded and nothing else changes.
//
//   JVActivatorAPMDeviceCategory::shareInstance()->productTapped(product, parentName);
//   ...
//   JVActivatorAPMDeviceCategory::shareInstance()->closeSelection();
//   JVActivatorAPMDeviceCategory::instanceDealloc();   // the catalogue went away
//
// Thread rule: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

struct JVDeviceCategoryModel;

class JVActivatorAPMDeviceCategory {
public:
    // The event's identifier with the analytics back end.
    static constexpr const char* kEvent = "3ea258a845b3b71fcaf82834d5fa673e";

    static std::shared_ptr<JVActivatorAPMDeviceCategory> shareInstance();
    // The next shareInstance starts afresh.
    static void instanceDealloc();

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    const std::string& eventIdentifier() const { return m_eventIdentifier; }
    void setEventIdentifier(std::string identifier) { m_eventIdentifier = std::move(identifier); }

    void beginEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier);
    void trackEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier);
    void endEvent(const std::string& event, const Value& attributes, const Value& infos, const std::string& identifier);

    // A product tapped in the catalogue: begins the run's event (a new
    // identifier from the product and the cloud's time) or adds a step.
    void productTapped(const JVDeviceCategoryModel& product, const std::string& parentName);
    // The Wi-Fi step handed over: ends the event; the next tap begins anew.
    void closeSelection();

private:
    bool m_isSelected { false };
    std::string m_eventIdentifier;
};
