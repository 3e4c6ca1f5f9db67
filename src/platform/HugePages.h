#pragma once

#include <QtGlobal>

namespace HugePages {

/**
 * Asks for huge pages behind a large buffer about to be written from start to end: on virtual
 * machines the first touch of each small page can cost more than the work that writes it. Advice
 * only: buffers under a few MiB, systems without it and a refusal change nothing.
 */
void advise(void *data, qsizetype bytes);

} // namespace HugePages
