#include "platform/process_memory.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's features
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/log.h"

namespace platform {

void KeepLargeBuffersMapped() {
#if defined(__GLIBC__)
    // A line of a picture is a few KiB; a whole picture or sound buffer is far above this.
    constexpr int kMappedFrom = 256 * 1024;
    if (mallopt(M_MMAP_THRESHOLD, kMappedFrom) != 1 || mallopt(M_TRIM_THRESHOLD, kMappedFrom) != 1)
        KLOG_WARN("the allocator kept its own thresholds");
#endif
}

}  // namespace platform
