#include "platform/core/Log.h"

// Every fuzzer links this: the parsers log what they reject, and millions of runs would bury
// libFuzzer's own report under those lines.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetStderr(false);
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    return 0;
}
