#pragma once

#include <QString>

namespace pictavo {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 0;

/// "V" major "." minor "." revision, e.g. "V1.1.0".
inline QString VersionText() {
    return QStringLiteral("V%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

} // namespace pictavo
