/*
 * Builds the texts that say where a written picture comes from: a short tool-and-version line, and
 * an XMP packet that repeats that line as its creator tool and adds the screen's name and title
 * where given.
 */
#include "provenance.h"

#include "version.h"

namespace pictavo {

namespace {

// Makes given text fit for XML: angle brackets, ampersands and double quotes are replaced, so the
// result can stand in a quoted attribute as well as in an element.
QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

QByteArray softwareText() {
    return QStringLiteral("Pictavo %1").arg(VersionText()).toLatin1();
}

QByteArray xmpPacket(const PictureOrigin& origin) {
    QByteArray xmp;
    xmp += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
           "    xmlns:Iptc4xmpExt=\"http://iptc.org/std/Iptc4xmpExt/2008-02-29/\"\n"
           "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "    xmlns:pictavo=\"https://korvane.example/ns/pictavo/1.0/\"\n"
           "    xmp:CreatorTool=\"";
    xmp += softwareText();
    xmp += "\"\n    Iptc4xmpExt:DigitalSourceType=\"";
    xmp += kDigitalCreation;
    xmp += '"';
    // Written while the opening tag is still unclosed, since this is an attribute; the title below
    // is a child element and has to come after the closing bracket.
    if (!origin.screenId.isEmpty()) {
        xmp += "\n    pictavo:Screen=\"";
        xmp += escaped(origin.screenId);
        xmp += '"';
    }
    xmp += '>';
    if (!origin.screenTitle.isEmpty()) {
        xmp += "\n   <dc:title>\n    <rdf:Alt>\n     <rdf:li xml:lang=\"x-default\">";
        xmp += escaped(origin.screenTitle);
        xmp += "</rdf:li>\n    </rdf:Alt>\n   </dc:title>\n  ";
    }
    xmp += "</rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>";
    return xmp;
}

} // namespace pictavo
