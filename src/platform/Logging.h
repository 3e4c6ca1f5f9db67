#pragma once

/** The app's diagnostic log: one line per event, the message alone, no level or prefix. */
namespace Logging {
/** Sets Qt's message pattern to the bare message. Call before the first log line. */
void install();
} // namespace Logging
