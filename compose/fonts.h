#pragma once

#include <QString>

namespace pictavo {

/// Maps a face name that composers use to an installed family that renders CJK text.
/// "微软雅黑" becomes "Microsoft YaHei" where installed, else WenQuanYi Micro Hei;
/// "方正正纤黑简体" becomes a light CJK sans where installed, else the same fallback.
QString resolveFontFamily(const QString& faceName);

/// The family used when nothing better is installed.
QString fallbackCjkFamily();

/// Whether the font family is installed (read once per process).
bool isFontInstalled(const QString& family);

} // namespace pictavo
