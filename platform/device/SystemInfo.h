// Identity and capabilities of the phone. Defaults describe a generic Android phone; tests and the
// runner override any value through SystemInfoService and Reset restores the defaults.
#pragma once
#include <string>

#include "platform/engine/Engine.h"

namespace eng {

class SystemInfoService : public EngineService {
public:
    // The id used when no machine id can be read.
    static constexpr const char* kFixedDeviceId = "0123456789abcdef0123456789abcdef";

    explicit SystemInfoService(Engine& engine);

    // 32 lower-case hex digits, stable for this machine: the first half of the SHA-256 of an
    // app-specific prefix and /etc/machine-id (so the raw machine id never leaves the machine and other
    // programs' ids cannot be linked to it). kFixedDeviceId when the file is unreadable or empty.
    const std::string& deviceUniqueIdentifier() const { return uniqueId_; }
    const std::string& deviceName() const { return deviceName_; }
    const std::string& deviceModel() const { return deviceModel_; }
    const std::string& operatingSystem() const { return operatingSystem_; }
    int systemMemorySize() const { return systemMemoryMB_; }      // MB
    int graphicsMemorySize() const { return graphicsMemoryMB_; }  // MB
    const std::string& graphicsDeviceName() const { return graphicsDeviceName_; }

    void SetDeviceUniqueIdentifier(const std::string& id) { uniqueId_ = id; }
    void SetDeviceName(const std::string& name) { deviceName_ = name; }
    void SetDeviceModel(const std::string& model) { deviceModel_ = model; }
    void SetOperatingSystem(const std::string& os) { operatingSystem_ = os; }
    void SetSystemMemorySize(int mb) { systemMemoryMB_ = mb; }
    void SetGraphicsMemorySize(int mb) { graphicsMemoryMB_ = mb; }
    void SetGraphicsDeviceName(const std::string& name) { graphicsDeviceName_ = name; }
    // Every value back to its default.
    void Reset();

    // The id derived from the machine id in that file (kFixedDeviceId, with a log line, when it
    // cannot be read or is empty). The default id is this for /etc/machine-id, computed once.
    static std::string DeviceIdFromMachineIdFile(const std::string& path);
    static const std::string& DefaultDeviceId();

private:
    std::string uniqueId_, deviceName_, deviceModel_, operatingSystem_, graphicsDeviceName_;
    int systemMemoryMB_ = 0, graphicsMemoryMB_ = 0;
};

// Script-side identity of the current engine's phone. With no engine reads give the defaults
// (logged once) and Reset does nothing.
struct SystemInfo {
    static std::string deviceUniqueIdentifier();
    static std::string deviceName();
    static std::string deviceModel();
    static std::string operatingSystem();
    static int systemMemorySize();
    static int graphicsMemorySize();
    static std::string graphicsDeviceName();
    // Kept by the input's sensor stand-in (InputService::SetSensorsSupported).
    static bool supportsGyroscope();
    static bool supportsAccelerometer();
    static void Reset();
};

}  // namespace eng
