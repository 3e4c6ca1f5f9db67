#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace HugePages {

void advise(void *data, qsizetype bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr qsizetype kLarge = qsizetype(4) << 20;
    if (!data || bytes < kLarge)
        return;
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + uintptr_t(bytes)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // advice only: failure is harmless
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace HugePages
