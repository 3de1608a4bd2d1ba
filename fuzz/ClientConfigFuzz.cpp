// The client configuration of the app version check: any text, with any installed version code.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "net/api/AppVersionCheck.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    FuzzedDataProvider input(data, size);
    const int versionCode = input.ConsumeIntegral<int>();
    MirelSDK::AppVersionCheck::Evaluate(input.ConsumeRemainingBytesAsString(), versionCode);
    return 0;
}
