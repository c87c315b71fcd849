/*
 * Supplies the phone's identity values and derives its default id by hashing the machine id file.
 * The constructor and Reset fill the service from the same constants that the facade returns when
 * there is no service, so both paths agree. The derived id is computed on first use and shared by
 * every later default. Sensor support is read from InputService instead and is not affected by
 * Reset here.
 */
#include "platform/device/SystemInfo.h"

#include <openssl/evp.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/device/DeviceCommon.h"
#include "platform/device/Input.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

// Keeps our id from being the same hash another program might publish for this machine.
constexpr const char* kIdPrefix = "quelmora-device-id:";

constexpr const char* kDeviceName = "Android Phone";
constexpr const char* kDeviceModel = "Generic Android Phone";
constexpr const char* kOperatingSystem = "Android OS 12 / API-31";
constexpr const char* kGraphicsDevice = "Software Renderer";
constexpr int kSystemMemoryMB = 6144;
constexpr int kGraphicsMemoryMB = 1024;

SystemInfoService* Svc() { return device_detail::CurrentService<SystemInfoService>("SystemInfo"); }

// Narrows the range [b, e) from both ends; all-whitespace input ends with b equal to e and gives
// an empty string. The casts matter because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string SystemInfoService::DeviceIdFromMachineIdFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("SystemInfo: cannot read " + path + "; using the fixed device id");
        return kFixedDeviceId;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Trimmed so that a trailing newline in the file does not change the hash, and so that a file
    // of nothing but whitespace counts as empty.
    const std::string machineId = Trim(text.str());
    if (machineId.empty()) {
        Log::Warning("SystemInfo: " + path + " is empty; using the fixed device id");
        return kFixedDeviceId;
    }
    // The prefix is part of the hashed bytes, so changing it changes the derived id on every
    // machine.
    const std::string input = kIdPrefix + machineId;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The length check guards the loop below, which reads 16 digest bytes; SHA-256 yields 32.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16) {
        Log::Error("SystemInfo: SHA-256 failed; using the fixed device id");
        return kFixedDeviceId;
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Each byte gives two digits, high half first: 0xA7 becomes "a7", so 16 bytes make 32
    // characters.
    for (unsigned int i = 0; i < 16; ++i) {
        id += hex[digest[i] >> 4];
        id += hex[digest[i] & 0xF];
    }
    return id;
}

const std::string& SystemInfoService::DefaultDeviceId() {
    // A function-local static is initialised once, even with several threads calling, so later
    // edits to the file are not noticed until the process restarts.
    static const std::string id = DeviceIdFromMachineIdFile("/etc/machine-id");
    return id;
}

SystemInfoService::SystemInfoService(Engine&) { Reset(); }

// Overwrites any values set by tests or the runner, the id included; the file is not read again.
void SystemInfoService::Reset() {
    uniqueId_ = DefaultDeviceId();
    deviceName_ = kDeviceName;
    deviceModel_ = kDeviceModel;
    operatingSystem_ = kOperatingSystem;
    graphicsDeviceName_ = kGraphicsDevice;
    systemMemoryMB_ = kSystemMemoryMB;
    graphicsMemoryMB_ = kGraphicsMemoryMB;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    SystemInfoService* s = Svc();
    return s ? s->deviceUniqueIdentifier() : SystemInfoService::DefaultDeviceId();
}
std::string SystemInfo::deviceName() {
    SystemInfoService* s = Svc();
    return s ? s->deviceName() : kDeviceName;
}
std::string SystemInfo::deviceModel() {
    SystemInfoService* s = Svc();
    return s ? s->deviceModel() : kDeviceModel;
}
std::string SystemInfo::operatingSystem() {
    SystemInfoService* s = Svc();
    return s ? s->operatingSystem() : kOperatingSystem;
}
int SystemInfo::systemMemorySize() {
    SystemInfoService* s = Svc();
    return s ? s->systemMemorySize() : kSystemMemoryMB;
}
int SystemInfo::graphicsMemorySize() {
    SystemInfoService* s = Svc();
    return s ? s->graphicsMemorySize() : kGraphicsMemoryMB;
}
std::string SystemInfo::graphicsDeviceName() {
    SystemInfoService* s = Svc();
    return s ? s->graphicsDeviceName() : kGraphicsDevice;
}
bool SystemInfo::supportsGyroscope() {
    InputService* s = device_detail::CurrentService<InputService>("SystemInfo");
    // Without an input service both sensors are reported as present.
    return s ? s->supportsGyroscope() : true;
}
bool SystemInfo::supportsAccelerometer() {
    InputService* s = device_detail::CurrentService<InputService>("SystemInfo");
    return s ? s->supportsAccelerometer() : true;
}
void SystemInfo::Reset() {
    if (SystemInfoService* s = Svc()) s->Reset();
}

}  // namespace eng
