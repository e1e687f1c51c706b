#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <optional>

namespace pictavo {

/// The family every text is drawn in: Debian's fonts-noto-cjk, the family phones draw Chinese
/// with, with a real Bold. Fixed, not picked from what a machine happens to have, so that every
/// machine draws the same pictures.
inline constexpr char kTextFamily[] = "Noto Sans CJK SC";

/// Its Light weight (fonts-noto-cjk-extra), for the thin face "方正正纤黑简体".
inline constexpr char kLightTextFamily[] = "Noto Sans CJK SC Light";

/// The line box the screens' positions were laid out with, in em of the font size: a line's
/// baseline lies kLineAscentEm below its top, the next line kLineHeightEm below it. Faces differ
/// here (Noto's own box is 1.45 em, its baseline 1.16 em down), so the canvas places text by
/// these rather than by the face's.
inline constexpr double kLineAscentEm = 0.9366;
inline constexpr double kLineHeightEm = 1.1723;

/// The installed family for a face name that composers use: "方正正纤黑简体" draws in the
/// Light weight where installed, everything else in kTextFamily.
QString resolveFontFamily(const QString& faceName);

/// The file and face index Qt reads a face from.
struct FaceFile {
    QByteArray path;
    int index = 0;
};
std::optional<FaceFile> faceFileOf(const QRawFont& face);

/// Whether the font family is installed (read once per process).
bool isFontInstalled(const QString& family);

} // namespace pictavo
