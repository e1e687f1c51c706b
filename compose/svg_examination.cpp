#include "svg_examination.h"

#include "picture_loader.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>
#include <algorithm>

namespace pictavo {

namespace {

QString refersOutside() {
    return QCoreApplication::translate("Files", "SVG 图片引用了外部文件");
}

QString tooComplex() {
    return QCoreApplication::translate("Files", "SVG 图片过于复杂");
}

/// One element of the drawing, with what it repeats.
struct Element {
    QList<int> children;
    QString useTarget; // the id a <use> repeats
};

/// The bytes of a data: link as Qt's SVG reader takes them: the base64 text after the last
/// "base64,", decoded leniently. Null when the reader would draw nothing from it.
QByteArray embeddedBytes(QStringView link) {
    const qsizetype at = link.lastIndexOf(QLatin1String("base64,"));
    if (at < 0)
        return {};
    return QByteArray::fromBase64(link.mid(at + 7).toLatin1());
}

/// The elements of each id. Ids should be unique, but a drawing may repeat one: a <use> then
/// counts as the costliest of them.
using Ids = QHash<QString, QList<int>>;

/// How many elements drawing `root` draws, each <use> as what it repeats; beyond `limit`
/// counts as limit + 1, and so does a <use> that repeats itself. Walked without recursion:
/// the nesting of elements has no bound of its own.
qint64 drawnElements(const QList<Element>& elements, const Ids& ids, int root, qint64 limit) {
    enum State : char { Unseen, Open, Done };
    QList<State> state(elements.size(), Unseen);
    QList<qint64> cost(elements.size(), 0);
    const QList<int> none;
    const auto targetsOf = [&](const Element& element) -> const QList<int>& {
        const auto found = element.useTarget.isEmpty() ? ids.end() : ids.find(element.useTarget);
        return found == ids.end() ? none : *found;
    };
    QList<int> stack{root};
    while (!stack.isEmpty()) {
        const int at = stack.last();
        const Element& element = elements[at];
        if (state[at] == Unseen) {
            state[at] = Open;
            for (int child : element.children)
                stack << child;
            for (int target : targetsOf(element)) {
                // Open: everything above it on the stack came from it, this <use> too.
                if (state[target] == Open)
                    return limit + 1;
                if (state[target] == Unseen)
                    stack << target;
            }
            continue;
        }
        stack.removeLast();
        if (state[at] == Done)
            continue;
        qint64 total = 1;
        for (int child : element.children)
            total += cost[child];
        qint64 repeated = 0;
        for (int target : targetsOf(element))
            repeated = std::max(repeated, cost[target]);
        cost[at] = std::min(total + repeated, limit + 1);
        state[at] = Done;
    }
    return cost[root];
}

} // namespace

SvgExamination examineSvg(const QByteArray& svg, int nesting) {
    if (nesting > kMaxSvgNesting)
        return {tooComplex()};
    SvgExamination seen;
    QList<Element> elements;
    Ids ids;
    QList<int> open;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const int index = int(elements.size());
        elements.append(Element{});
        if (!open.isEmpty())
            elements[open.last()].children << index;
        open << index;
        const bool picture = xml.name() == QLatin1String("image");
        const bool use = xml.name() == QLatin1String("use");
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() == QLatin1String("id")) {
                ids[attribute.value().toString()] << index;
                continue;
            }
            if (attribute.name() != QLatin1String("href"))
                continue;
            const QStringView link = attribute.value().trimmed();
            // A picture is drawn from a file unless its link holds the data itself.
            if (link.startsWith(QLatin1String("data:"))) {
                if (!picture)
                    continue;
                const QByteArray bytes = embeddedBytes(link);
                if (bytes.isEmpty())
                    continue;
                const PictureExamination inner = examinePicture(bytes, nesting + 1);
                if (!inner.problem.isEmpty())
                    return {inner.problem};
                seen.embeddedPixels += inner.pixels;
                if (seen.embeddedPixels > kMaxPicturePixels)
                    return {QCoreApplication::translate("Files", "图片过大")};
                continue;
            }
            if (picture || !link.startsWith(u'#'))
                return {refersOutside()};
            if (use)
                elements[index].useTarget = link.mid(1).toString();
        }
    }
    if (!elements.isEmpty() &&
        drawnElements(elements, ids, 0, kMaxSvgDrawnElements) > kMaxSvgDrawnElements)
        return {tooComplex()};
    return seen;
}

} // namespace pictavo
