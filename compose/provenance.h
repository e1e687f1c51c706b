#pragma once

#include <QByteArray>
#include <QString>

namespace pictavo {

/// What a written picture says about where it comes from, besides its pixels.
struct PictureOrigin {
    QString screenId;    ///< the command-line name, e.g. "wallet"; empty when no screen's
    QString screenTitle; ///< the tab caption as written, e.g. "畅聊钱包"
};

/// The tool and its version, "Pictavo V1.1.0": the files' "Software" text and XMP creator tool.
QByteArray softwareText();

/// The IPTC digital source type of a picture made on a computer, not taken by a camera.
inline constexpr char kDigitalCreation[] =
    "http://cv.iptc.org/newscodes/digitalsourcetype/digitalCreation";

/// An XMP packet (UTF-8) that says the picture was digitally created, by this tool at this
/// version, and which screen it shows. No date: equal fields keep giving equal files.
QByteArray xmpPacket(const PictureOrigin& origin);

} // namespace pictavo
