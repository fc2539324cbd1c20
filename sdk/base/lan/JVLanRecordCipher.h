#pragma once
// JVLanRecordCipher: what the session key of a local protocol 3.4 link
// seals and opens beyond the frame itself: the command bodies the app sends
// and the records a gateway answers with.
//
//   model->setData(JVLanRecordCipher::sealCommand(type, body, 3.4, sessionKey));
//   if (!JVLanRecordCipher::openRecord(record, sessionKey)) drop(record);
//
// Commands 7 and 13 carry "3.4", four zero bytes, the big-endian "s" and
// "o" of the body and the rest of the body as JSON; other commands their
// JSON. A report (type 8) opens to the same header before its JSON, whose
// "data" becomes the body with "s" and "o" added.
//
// Thread-safety: stateless; any thread.

#include <cstdint>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"

class JVLanRecordCipher {
public:
    // The cleartext of a command before the session key seals it.
    static Bytes commandPayload(std::int32_t type, const Value& body, double version);
    // The sealed command; empty when it could not be sealed.
    static Bytes sealCommand(std::int32_t type, const Value& body, double version, const Bytes& sessionKey);
    // Opens the record's data in place: its error text for a failure code,
    // else its body. False for a report too short or unreadable to use; a
    // record that does not open is left as it came.
    static bool openRecord(JarvoSmartSocketReadModel& record, const Bytes& sessionKey);
};
