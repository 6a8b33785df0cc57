// Feeds arbitrary bytes to the XML document class: as UTF-8 text and as raw 16-bit units,
// through parsing, the error report, navigation over every element and node, reading,
// a few edits, and the encoding detection and conversions of the file reader. Nothing
// may read outside the text, and after editing a well-formed document the kept element
// index must equal the index a fresh parse builds.
#include "XmlDocument.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<XmlDocument::ElemRecord> liveRecords(const XmlDocument &doc)
{
    std::vector<XmlDocument::ElemRecord> out;
    int r = doc.RecordCount() ? doc.Record(0)->firstChild : 0;
    while (r) {
        out.push_back(*doc.Record(r));
        if (doc.Record(r)->firstChild) {
            r = doc.Record(r)->firstChild;
            continue;
        }
        while (r && doc.Record(r)->next == 0)
            r = doc.Record(r)->parent;
        r = r ? doc.Record(r)->next : 0;
    }
    return out;
}

void exercise(const QString &text)
{
    XmlDocument doc;
    doc.SetDocText(text);
    (void)doc.ErrorText();
    (void)XmlDocument::DeclaredEncoding(text);
    (void)XmlDocument::DecodeRefs(text);
    (void)XmlDocument::EscapeChars(text, XmlDocument::KeepRefs | XmlDocument::EscapeQuotes);

    // Every element: name, path, attributes, text.
    std::vector<int> order;
    int r = doc.RecordCount() ? doc.Record(0)->firstChild : 0;
    while (r && order.size() < 4096) {
        order.push_back(r);
        if (doc.Record(r)->firstChild) {
            r = doc.Record(r)->firstChild;
            continue;
        }
        while (r && doc.Record(r)->next == 0)
            r = doc.Record(r)->parent;
        r = r ? doc.Record(r)->next : 0;
    }
    for (int e : order) {
        doc.SetPosition(doc.ParentIndex(e), e, 0);
        (void)doc.TagNameOf(e);
        (void)doc.ElemPathOf(e);
        (void)doc.OuterTextOf(e);
        (void)doc.InnerTextOf(e);
        (void)doc.GetElemText();
        QString name, value;
        for (int a = 0; a < 64 && doc.GetAttrAt(a, &name, &value); ++a)
            (void)doc.GetAttr(name);
        doc.EnterElem();
        for (int k = 0; k < 256 && doc.FindNode(0); ++k) {
            (void)doc.GetNodeName();
            (void)doc.GetElemText();
            (void)doc.GetAttrName(0);
        }
    }
    doc.SetPosition(0, 0, 0);
    for (int k = 0; k < 256 && doc.FindNode(0); ++k)
        (void)doc.GetElemText();

    // A few edits on the first element, then the index must match a fresh parse.
    // On a well-formed document the edits keep an index that a fresh parse reproduces. (In a
    // broken one, new markup can pair up with stray tags, so there the check would not hold.)
    doc.SetPosition(0, 0, 0);
    if (doc.WellFormed() && doc.FindElem()) {
        doc.SetAttr(QStringLiteral("fz"), QStringLiteral("<&\">"));
        doc.AppendElem(QStringLiteral("n"), QStringLiteral("v"), XmlDocument::AsChild);
        doc.EnterElem();
        doc.AppendElem(QStringLiteral("m"));
        doc.InsertNode(XmlDocument::NodeComment, QStringLiteral("c"));
        doc.RemoveNode();
        doc.LeaveElem();
        doc.InsertMarkup(QStringLiteral("<i a='1'><j/></i>"));
        doc.RemoveElem();
        XmlDocument fresh;
        // Where the inserted text itself changes how odd tags pair up (an empty-element tag
        // ending in several slashes), the new text is no longer well formed; only a
        // well-formed result must match record for record.
        if (!fresh.SetDocText(doc.DocText()))
            return;
        const auto a = liveRecords(doc);
        const auto b = liveRecords(fresh);
        if (a.size() != b.size())
            std::abort();
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].start != b[i].start || a[i].length != b[i].length)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    const QByteArray raw(bytes ? bytes : "", int(size));
    exercise(QString::fromUtf8(raw));
    // The same bytes as 16-bit units, so lone surrogates and any unit reach the parser.
    QString units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.append(QChar(ushort(data[i] | (data[i + 1] << 8))));
    exercise(units);

    // The file reader's detection and conversions.
    std::vector<char16_t> buffer(size + 1);
    const int n = XmlDocument::Utf8ToUtf16(raw.constData(), raw.size(), buffer.data());
    if (n != XmlDocument::Utf8ToUtf16(raw.constData(), raw.size(), nullptr))
        std::abort();
    (void)XmlDocument::Utf8Valid(raw.constData(), raw.size());
    const QString head = QString::fromUtf16(buffer.data(), n);
    const QString declared = XmlDocument::DeclaredEncoding(head);
    (void)XmlDocument::CodePageOf(declared);
    const QString text = XmlDocument::BytesToText(declared, raw);
    bool lost = false;
    (void)XmlDocument::TextToBytes(declared, text, &lost);
    (void)XmlDocument::BytesToText(QStringLiteral("UTF-32"), raw);
    return 0;
}
