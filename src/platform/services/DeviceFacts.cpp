/*
 * Reads this Linux machine's facts from uname, sysconf and small system files, and gathers them in
 * ThisMachine. The helpers do not report failure: each falls back to an empty text, zero or a
 * fixed name, so a fact that cannot be read does not stop the others.
 */
#include "platform/services/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"

namespace engine {
namespace {

// A file that is missing or unreadable gives an empty string, which ThisMachine tests for the
// device model.
std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The value of the first "key : value" line of /proc/cpuinfo whose key is `key`.
std::string CpuInfoValue(const std::string& key) {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        const auto colon = line.find(':');
        // A prefix test, because padding stands between key and colon: "cpu MHz\t\t: 2400.000"
        // gives "2400.000".
        if (colon == std::string::npos || line.rfind(key, 0) != 0) continue;
        const auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string OperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return "Linux";
    std::ostringstream text;
    text << names.sysname << ' ' << names.release << ' ' << names.version;
    return text.str();
}

int MemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, as the byte count can exceed 32 bits: 4194304 pages of 4096
    // bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int ProcessorMegahertz() {
    try {
        // The fraction is cut off, so "2399.998" gives 2399; a missing entry makes stod throw and
        // gives 0.
        return static_cast<int>(std::stod(CpuInfoValue("cpu MHz")));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string DeviceIdentifier() {
    const std::string machineId = FirstLine("/etc/machine-id");
    // Stable between runs while the machine id and app identifier stay the same.
    return crypto::Hash::Sha1Hex(machineId + "/" + Application::Identifier());
}

}  // namespace

// Fields not assigned here keep the defaults of the struct.
DeviceFacts DeviceFacts::ThisMachine() {
    DeviceFacts facts;
    facts.operatingSystem = OperatingSystem();
    facts.versionName = Application::Version();
    facts.systemMemorySize = MemoryMegabytes();
    facts.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (facts.deviceModel.empty()) facts.deviceModel = "Linux PC";
    facts.processorType = CpuInfoValue("model name");
    facts.processorFrequency = ProcessorMegahertz();
    facts.deviceUniqueIdentifier = DeviceIdentifier();
    return facts;
}

}  // namespace engine
