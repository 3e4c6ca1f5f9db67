#pragma once

#include <QtGlobal>
#include <chrono>

/**
 * The limits every transfer of the app is held to, whatever it fetches: subtitle files, answers of
 * the services, poster pictures.
 */
namespace NetworkLimits {
/** A downloaded file (a subtitle, a picture) larger than this is refused as it arrives. */
inline constexpr qint64 maximumDownloadSize = 32 * 1024 * 1024;
/**
 * A transfer still unfinished this long after it was asked for is given up, however its bytes
 * arrive: none at all, or a few at a time.
 */
inline constexpr std::chrono::milliseconds transferTimeLimit{30000};
} // namespace NetworkLimits
