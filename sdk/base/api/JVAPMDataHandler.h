#pragma once
// JVAPMDataHandler: the "handler" of an analytics event that asks the
// analytics module to batch it: the module hands it the data it collected
// for the event and uploads what comes back, {"datas": data}.
//
//   Value info = Value::dict({ { "event", id }, { "attributes", attrs }, { "eventId", "API_TAG_2" },
//       { "limit", 30 }, { "handler", Value(std::make_shared<JVAPMDataHandler>()) } });
//
// Thread-safety: stateless; any thread.

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVAPMDataHandler : public NSObject {
    JV_CLASS(JVAPMDataHandler, NSObject)
public:
    Value handle(const Value& data) const { return Value::dict({ { "datas", data } }); }
};
