#pragma once
// The names of the device kit's change notifications. Each value is its own
// name; the payload travels as the notification's object
// (JVNotificationPayload, JVMQTTMessageObject). docs/protocols.md lists the
// payload of each.

// JarvoSmartUserNotificationUserSessionInvalid lives with the API client.
#include "sdk/base/api/JarvoApi.h"

inline constexpr const char* kNotificationGatewayListAdded = "kNotificationGatewayListAdded";
inline constexpr const char* kNotificationGatewayRemoved = "kNotificationGatewayRemoved";
inline constexpr const char* kNotificationGatewayInfoUpdate = "kNotificationGatewayInfoUpdate";
inline constexpr const char* kNotificationDeviceDpsUpdate = "kNotificationDeviceDpsUpdate";
inline constexpr const char* kNotificationDeviceInfoUpdate = "kNotificationDeviceInfoUpdate";
inline constexpr const char* KNotificationCreateGroup = "KNotificationCreateGroup";
inline constexpr const char* kNotificationGroupRemoved = "kNotificationGroupRemoved";
inline constexpr const char* kNotificationGroupUpdate = "kNotificationGroupUpdate";
inline constexpr const char* kNotificationGroupDpsUpdate = "kNotificationGroupDpsUpdate";
inline constexpr const char* kNotificationGroupDpCodesUpdate = "kNotificationGroupDpCodesUpdate";
inline constexpr const char* kNotificationMeshDeviceDpsChange = "kNotificationMeshDeviceDpsChange";
inline constexpr const char* kNotificationMeshDeviceDpsUpdate = "kNotificationMeshDeviceDpsUpdate";
inline constexpr const char* kNotificationMeshDeviceRawData = "kNotificationMeshDeviceRawData";
inline constexpr const char* kNotificationMQTTDataChannel = "kNotificationMQTTDataChannel";
inline constexpr const char* kNotificationMQTTMessage = "kNotificationMQTTMessage";
inline constexpr const char* kNotificationFirmwareUpgrade = "kNotificationFirmwareUpgrade";
inline constexpr const char* kNotificationFirmwareUpgradeProgress = "kNotificationFirmwareUpgradeProgress";
inline constexpr const char* kNotificationCustomMessage = "kNotificationCustomMessage";
inline constexpr const char* kNotificationHomeInfoUpdate = "kNotificationHomeInfoUpdate";
inline constexpr const char* kNotificationMQTTMessageNotification = "kNotificationMQTTMessageNotification";
inline constexpr const char* kNotificationMessagePush = "kNotificationMessagePush";
inline constexpr const char* kNotificationProductWarning = "kNotificationProductWarning";
inline constexpr const char* kNotificationZigbeeLocalGroup = "kNotificationZigbeeLocalGroup";
inline constexpr const char* kNotificationAutoSceneUpdate = "kNotificationAutoSceneUpdate";
inline constexpr const char* kNotificationSpeakerMqttEvent = "kNotificationSpeakerMqttEvent";
inline constexpr const char* kNotificationSecurityMessageCenter = "kNotificationSecurityMessageCenter";
inline constexpr const char* kNotificationZigbeeAddDevice = "kNotificationZigbeeAddDevice";
inline constexpr const char* kNotificationSharedListUpdate = "kNotificationSharedListUpdate";
inline constexpr const char* kNotificationHomeAdded = "kNotificationHomeAdded";
inline constexpr const char* kNotificationHomeRemoved = "kNotificationHomeRemoved";
inline constexpr const char* kNotificationCheckBLEDevice = "kNotificationCheckBLEDevice";
inline constexpr const char* kNotificationRoomRelation = "kNotificationRoomRelation";
inline constexpr const char* kNotificationRoomRename = "kNotificationRoomRename";
