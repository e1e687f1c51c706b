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

/// Whether the font family is installed (read once per font generation).
bool isFontInstalled(const QString& family);

/// How many times the installed fonts were taken again while the program runs: a cache of
/// faces, or of pictures drawn with them, is stale once this moved on from when it was filled.
quint64 fontGeneration();

/// Takes the installed fonts again after they changed under a running program: fontconfig
/// reads its configuration and font folders anew, Qt's font database is filled afresh, and the
/// font generation moves on. On the application thread, with no drawing under way.
void retakeFonts();

/// What was drawn with the fonts of one generation (a container with clear()), forgotten when
/// they are taken again.
template <typename Drawn> class DrawnWithFonts {
public:
    /// The container, emptied first when the fonts changed since it was filled. Under the
    /// caller's lock, as any use of the container.
    Drawn& current() {
        if (generation_ != fontGeneration()) {
            drawn_.clear();
            generation_ = fontGeneration();
        }
        return drawn_;
    }

private:
    Drawn drawn_;
    quint64 generation_ = fontGeneration();
};

} // namespace pictavo
