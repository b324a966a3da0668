// libFuzzer entry point of one target: every input goes through that target's invariant checks,
// named by VELKARO_FUZZ_CHECK at build time.
#include "FuzzChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken =
        VELKARO_FUZZ_CHECK(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!broken.empty()) {
        std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
