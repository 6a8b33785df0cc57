#include "XmlDocument.h"

#include "CodePageConverter.h"
#include "XmlTables.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

inline bool isWs(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character that may begin a start tag after "<".
inline bool isTagStart(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || c > 0x60 || c == '_' || c == ':';
}

inline bool isAsciiLetter(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline char16_t foldAscii(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

bool equalsFolded(const QChar *s, int len, const char *ascii)
{
    const int n = int(std::strlen(ascii));
    if (n != len)
        return false;
    for (int i = 0; i < n; ++i) {
        if (foldAscii(s[i].unicode()) != char16_t(ascii[i]))
            return false;
    }
    return true;
}

// One node read by the scanner.
struct Token
{
    enum { EndTag = 0, StartTag = 1, Error = -1, None = -2 };
    int kind = None;     // EndTag, StartTag, Error, None, or a node kind 2..64
    int start = 0;
    int length = 0;
    int nameStart = 0;   // start and end tags: the name
    int nameEnd = 0;
    bool emptyElem = false;
    bool syntaxError = false;  // a syntax item was recorded for this node
};

class ItemSink
{
public:
    virtual ~ItemSink() = default;
    virtual void add(const QString &item) = 0;
};

QString itemText(const char *name, std::initializer_list<std::pair<const char *, QString>> attrs)
{
    QString s = QLatin1Char('<') + QLatin1String(name);
    for (const auto &a : attrs) {
        s += QLatin1Char(' ') + QLatin1String(a.first) + QStringLiteral("=\"")
            + XmlDocument::EscapeChars(a.second, XmlDocument::EscapeQuotes) + QLatin1Char('"');
    }
    s += QStringLiteral("/>");
    return s;
}

int findSeq(const QChar *s, int n, int from, const char *seq)
{
    const int m = int(std::strlen(seq));
    for (int i = from; i + m <= n; ++i) {
        int k = 0;
        while (k < m && s[i + k].unicode() == char16_t(seq[k]))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// Finds the end of a tag: returns the offset just past its closing ">" (one that is not
// inside a quoted attribute value), -1 when the text ends first, or with stopAtLt the
// offset of a "<" that ends an error node.
int scanTagEnd(const QChar *s, int n, int i, bool stopAtLt, bool *emptyElem)
{
    bool afterEq = false;
    int unquotedEnd = -1;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (afterEq) {
            if (isWs(c)) {
                ++i;
                continue;
            }
            afterEq = false;
            if (c == '"' || c == '\'') {
                int j = i + 1;
                while (j < n && s[j].unicode() != c)
                    ++j;
                if (j >= n)
                    return -1;
                i = j + 1;
                continue;
            }
            while (i < n && !isWs(s[i].unicode()) && s[i].unicode() != '>') {
                if (stopAtLt && s[i].unicode() == '<')
                    return i;
                ++i;
            }
            unquotedEnd = i;
            continue;
        }
        if (c == '>') {
            if (emptyElem)
                *emptyElem = s[i - 1].unicode() == '/' && unquotedEnd != i;
            return i + 1;
        }
        if (stopAtLt && c == '<')
            return i;
        if (c == '=')
            afterEq = true;
        ++i;
    }
    return -1;
}

// Reads one node from pos. Syntax items go to sink (when given).
Token scanNode(const QChar *s, int n, int pos, ItemSink *sink)
{
    Token t;
    t.start = pos;
    if (pos >= n)
        return t;
    auto syntaxError = [&](const char *item) {
        if (sink)
            sink->add(itemText(item, {{"offset", XmlDocument::IntText(pos)}}));
        const int end = scanTagEnd(s, n, pos + 1, true, nullptr);
        t.kind = Token::Error;
        t.length = (end < 0 ? n : end) - pos;
    };
    auto unterminated = [&](const char *type) {
        if (sink)
            sink->add(itemText("unterminated_tag_syntax",
                               {{"type", QLatin1String(type)}, {"offset", XmlDocument::IntText(pos)}}));
        t.kind = Token::Error;
        t.length = n - pos;
    };
    // Ends a node of `kind` just after the first `close` from `from` on.
    auto closedBy = [&](int from, const char *close, const char *type, int kind) {
        const int j = findSeq(s, n, from, close);
        if (j < 0) {
            unterminated(type);
            return;
        }
        t.kind = kind;
        t.length = j + int(std::strlen(close)) - pos;
    };

    if (s[pos].unicode() != '<') {
        bool allWs = true;
        int i = pos;
        while (i < n && s[i].unicode() != '<') {
            const char16_t c = s[i].unicode();
            ++i;
            if (!isWs(c)) {
                allWs = false;
                if (c == '>')
                    break;
            }
        }
        t.kind = allWs ? XmlDocument::NodeWhitespace : XmlDocument::NodeText;
        t.length = i - pos;
        return t;
    }
    if (pos + 1 >= n) {
        unterminated("tag");
        return t;
    }
    const char16_t c = s[pos + 1].unicode();
    if (isTagStart(c) || c == '/') {
        const bool end = c == '/';
        const int nameStart = pos + (end ? 2 : 1);
        int j = nameStart;
        while (j < n && !isWs(s[j].unicode()) && s[j].unicode() != '/' && s[j].unicode() != '>')
            ++j;
        t.nameStart = nameStart;
        t.nameEnd = j;
        bool empty = false;
        const int stop = scanTagEnd(s, n, nameStart, false, &empty);
        if (stop < 0) {
            unterminated(end ? "end_tag" : "start_tag");
            return t;
        }
        t.kind = end ? Token::EndTag : Token::StartTag;
        t.emptyElem = !end && empty;
        t.length = stop - pos;
        return t;
    }
    if (c == '?') {
        closedBy(pos + 1, "?>", "processing_instruction", XmlDocument::NodeProcessingInstruction);
        return t;
    }
    if (c != '!') {
        syntaxError("first_tag_syntax");
        return t;
    }
    if (pos + 2 >= n) {
        unterminated("tag");
        return t;
    }
    const char16_t c2 = s[pos + 2].unicode();
    if (c2 == '-') {
        if (pos + 3 >= n) {
            unterminated("comment");
            return t;
        }
        if (s[pos + 3].unicode() != '-') {
            syntaxError("comment_tag_syntax");
            return t;
        }
        // The closing "-->" is looked for after the whole opener, so a comment whose text
        // begins with ">" ("<!-->-->") reads as XML defines it.
        closedBy(pos + 4, "-->", "comment", XmlDocument::NodeComment);
        return t;
    }
    if (c2 == '[') {
        if (pos + 3 >= n) {
            unterminated("cdata_section");
            return t;
        }
        if (s[pos + 3].unicode() != 'C') {
            syntaxError("cdata_section_syntax");
            return t;
        }
        closedBy(pos + 3, "]]>", "cdata_section", XmlDocument::NodeCdata);
        return t;
    }
    if (c2 != 'D') {
        syntaxError("exclamation_tag_syntax");
        return t;
    }
    // Document type: ends at the first ">" outside brackets, quotes and inner items.
    int i = pos + 2;
    int depth = 0;
    while (i < n) {
        const char16_t d = s[i].unicode();
        if (d == '"' || d == '\'') {
            int j = i + 1;
            while (j < n && s[j].unicode() != d)
                ++j;
            if (j >= n)
                break;
            i = j + 1;
            continue;
        }
        if (d == '[') {
            ++depth;
        } else if (d == ']') {
            if (depth > 0)
                --depth;
        } else if (d == '>' && depth == 0) {
            t.kind = XmlDocument::NodeDocumentType;
            t.length = i + 1 - pos;
            return t;
        } else if (d == '<' && i + 1 < n) {
            const char16_t e = s[i + 1].unicode();
            if (e == '!') {
                if (i + 2 >= n)
                    break;
                const char16_t f = s[i + 2].unicode();
                if (f == 'A' || f == 'E' || f == 'N') {
                    const int stop = scanTagEnd(s, n, i + 2, false, nullptr);
                    if (stop < 0)
                        break;
                    i = stop;
                    continue;
                }
                if (f == '-' && i + 3 < n && s[i + 3].unicode() == '-') {
                    const int j = findSeq(s, n, i + 4, "-->");
                    if (j < 0)
                        break;
                    i = j + 3;
                    continue;
                }
                if (sink)
                    sink->add(itemText("doctype_tag_syntax", {{"offset", XmlDocument::IntText(pos)}}));
                t.syntaxError = true;
                i += 2;
                continue;
            }
            if (isTagStart(e)) {
                const int stop = scanTagEnd(s, n, i + 1, false, nullptr);
                if (stop < 0)
                    break;
                i = stop;
                continue;
            }
        }
        ++i;
    }
    unterminated("document_type");
    return t;
}

// One attribute found by the attribute scan.
struct AttrInfo
{
    int nameStart = 0;
    int nameLen = 0;
    bool hasEq = false;
    bool hasValue = false;  // a value token followed "="
    bool quoted = false;
    int valStart = 0;       // value without quotes
    int valLen = 0;
    int valTokStart = 0;    // value token with its quotes
    int valTokEnd = 0;
};

// Scans the attributes of a tag whose first name character is at from. Returns the
// offset where the scan stopped: the end of the last token (tag name or attribute).
int scanAttrs(const QChar *s, int n, int from, std::vector<AttrInfo> *attrs)
{
    int i = from;
    bool first = true;
    bool lastWasName = false;
    bool expectValue = false;
    int lastTokEnd = from;
    while (true) {
        while (i < n && isWs(s[i].unicode()))
            ++i;
        if (i >= n)
            break;
        const char16_t c = s[i].unicode();
        if (c == '"' || c == '\'') {
            int j = i + 1;
            while (j < n && s[j].unicode() != c)
                ++j;
            const int tokEnd = j < n ? j + 1 : n;
            if (expectValue && !attrs->empty()) {
                AttrInfo &a = attrs->back();
                a.hasValue = true;
                a.quoted = true;
                a.valStart = i + 1;
                a.valLen = j - (i + 1);
                a.valTokStart = i;
                a.valTokEnd = tokEnd;
            }
            expectValue = false;
            lastWasName = false;
            lastTokEnd = tokEnd;
            i = tokEnd;
            continue;
        }
        if (expectValue) {
            int j = i;
            while (j < n && !isWs(s[j].unicode()) && s[j].unicode() != '>')
                ++j;
            AttrInfo &a = attrs->back();
            a.hasValue = true;
            a.valStart = i;
            a.valLen = j - i;
            a.valTokStart = i;
            a.valTokEnd = j;
            expectValue = false;
            lastWasName = false;
            lastTokEnd = j;
            i = j;
            continue;
        }
        if (c == '/' || c == '>' || c == '?')
            break;
        if (c == '=') {
            if (lastWasName) {
                attrs->back().hasEq = true;
                attrs->back().valTokStart = attrs->back().valTokEnd = i + 1;
                expectValue = true;
            }
            lastWasName = false;
            ++i;
            continue;
        }
        int j = i;
        while (j < n) {
            const char16_t d = s[j].unicode();
            if (isWs(d) || d == '/' || d == '=' || d == '>' || d == '?')
                break;
            ++j;
        }
        if (first) {
            first = false;
            lastWasName = false;
        } else {
            AttrInfo a;
            a.nameStart = i;
            a.nameLen = j - i;
            attrs->push_back(a);
            lastWasName = true;
        }
        lastTokEnd = j;
        i = j;
    }
    return lastTokEnd;
}

QString attrValueText(const QChar *s, const AttrInfo &a)
{
    if (!a.hasEq)
        return QString(s + a.nameStart, a.nameLen);
    return QString(s + a.valStart, a.valLen);
}

// Entity lookup: exact spelling first, then without regard to ASCII case, where of two
// names that differ only in case the one with a capital wins.
bool lookupEntity(const QString &name, uint *codePoint)
{
    static const QHash<QString, uint> exact = [] {
        QHash<QString, uint> h;
        for (int i = 0; i < XmlTables::kEntityCount; ++i)
            h.insert(QLatin1String(XmlTables::kEntities[i].name), XmlTables::kEntities[i].codePoint);
        return h;
    }();
    static const QHash<QString, uint> folded = [] {
        QHash<QString, uint> h;
        for (int i = 0; i < XmlTables::kEntityCount; ++i) {
            const QString nm = QLatin1String(XmlTables::kEntities[i].name);
            const QString key = nm.toLower();
            const bool hasCapital = nm != key;
            if (!h.contains(key) || hasCapital)
                h.insert(key, XmlTables::kEntities[i].codePoint);
        }
        return h;
    }();
    auto it = exact.constFind(name);
    if (it != exact.constEnd()) {
        *codePoint = *it;
        return true;
    }
    QString key = name;
    for (QChar &ch : key)
        ch = QChar(foldAscii(ch.unicode()));
    it = folded.constFind(key);
    if (it != folded.constEnd()) {
        *codePoint = *it;
        return true;
    }
    return false;
}

void appendCodePoint(QString *out, uint cp)
{
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out->append(QChar(ushort(0xD800 + (cp >> 10))));
        out->append(QChar(ushort(0xDC00 + (cp & 0x3FF))));
    } else {
        out->append(QChar(ushort(cp)));
    }
}

// One sequence by the file rules for UTF-8; returns the bytes used (0 for an invalid
// sequence that stops before a byte below 0x80 or the end) and the value, or -1 value for
// an invalid lead byte.
int decodeUtf8(const unsigned char *p, int n, int i, uint *value, bool *valid)
{
    const unsigned char b = p[i];
    *valid = true;
    if (b < 0x80) {
        *value = b;
        return 1;
    }
    int cont;
    uint v;
    if (b <= 0x9F || (b >= 0xC0 && b <= 0xDF)) {
        cont = 1;
        v = b & 0x1F;
    } else if (b <= 0xAF || (b >= 0xE0 && b <= 0xEF)) {
        cont = 2;
        v = b & 0x0F;
    } else if (b <= 0xB7 || (b >= 0xF0 && b <= 0xF7)) {
        cont = 3;
        v = b & 0x07;
    } else {
        *valid = false;
        return 1;
    }
    int k = 1;
    for (; k <= cont; ++k) {
        if (i + k >= n || p[i + k] < 0x80 || p[i + k] == 0) {
            *valid = false;
            return k;
        }
        v = (v << 6) | (p[i + k] & 0x3F);
    }
    *value = v;
    return k;
}

bool isUtf32CodePage(int cp)
{
    return cp == 65005 || cp == 12000 || cp == 12001;
}

QString errnoText(int err)
{
    char buffer[256];
    const char *msg = strerror_r(err, buffer, sizeof buffer);
    QByteArray bytes(msg);
    bytes = bytes.left(100);
    const int cut = bytes.indexOf('\r') >= 0 ? bytes.indexOf('\r') : bytes.indexOf('\n');
    if (cut >= 0)
        bytes.truncate(cut);
    if (bytes.indexOf('\n') >= 0)
        bytes.truncate(bytes.indexOf('\n'));
    return QString::fromLocal8Bit(bytes);
}

class StringSink : public ItemSink
{
public:
    explicit StringSink(QString *target) : m_target(target) {}
    void add(const QString &item) override
    {
        if (m_target->size() < 1000)
            m_target->append(item);
    }

private:
    QString *m_target;
};

void fileError(QString *items, int err)
{
    if (items->size() < 1000)
        items->append(itemText("file_error", {{"msg", errnoText(err)}, {"n", XmlDocument::IntText(err)}}));
}

void addFileItem(QString *items, const QString &item)
{
    if (items->size() < 1000)
        items->append(item);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(const XmlDocument &other) = default;
XmlDocument &XmlDocument::operator=(const XmlDocument &other) = default;

const XmlDocument::ElemRecord *XmlDocument::Record(int index) const
{
    if (index < 0 || index >= int(m_records.size()))
        return nullptr;
    return &m_records[size_t(index)];
}

// The position triple names live records (a caller may have set any numbers).
bool XmlDocument::positionValid() const
{
    const int n = int(m_records.size());
    auto ok = [&](int i) { return i == 0 || (i > 0 && i < n && !(rec(i).state & Removed)); };
    return n > 0 && ok(m_parent) && ok(m_main) && ok(m_child);
}

bool XmlDocument::validRecord(int index) const
{
    return index > 0 && index < int(m_records.size()) && !(rec(index).state & Removed);
}

void XmlDocument::addResult(const QString &item)
{
    if (m_result.size() < 1000)
        m_result.append(item);
}

void XmlDocument::resetPosition()
{
    m_parent = m_main = m_child = 0;
    m_nodeKind = m_nodeOffset = m_nodeLength = 0;
}

// ---------------------------------------------------------------------------------------
// Parsing

bool XmlDocument::SetDocText(const QString &text)
{
    if (text.isNull()) {
        m_text = QString();
        m_records.clear();
        m_records.shrink_to_fit();
    } else {
        m_text = text;
    }
    m_result.clear();
    parse();
    return WellFormed();
}

bool XmlDocument::WellFormed() const
{
    if (m_records.empty())
        return false;
    const ElemRecord &doc = rec(0);
    if (doc.state & NotWellFormed)
        return false;
    if (doc.firstChild == 0)
        return false;
    return rec(doc.firstChild).next == 0;
}

int XmlDocument::newRecord()
{
    m_records.push_back(ElemRecord());
    return int(m_records.size()) - 1;
}

void XmlDocument::parse()
{
    resetPosition();
    m_maps.clear();
    m_records.clear();
    m_records.reserve(size_t(m_text.size() / 64 + 8));
    m_records.push_back(ElemRecord());
    m_records[0].level = -1;
    m_removedChain = 0;
    const int n = m_text.size();
    if (n > 0) {
        build(m_text.constData(), n, 0);
        rec(0).length = n;
        if (rec(0).firstChild == 0)
            addResult(itemText("no_root_element", {}));
        else if (rec(rec(0).firstChild).next != 0)
            addResult(itemText("root_has_sibling", {}));
    }
    resetPosition();
}

int XmlDocument::lastChild(int parentIdx) const
{
    const int first = rec(parentIdx).firstChild;
    return first ? rec(first).prev : 0;
}

void XmlDocument::linkLast(int parentIdx, int idx)
{
    ElemRecord &p = rec(parentIdx);
    rec(idx).parent = parentIdx;
    rec(idx).next = 0;
    if (p.firstChild == 0) {
        p.firstChild = idx;
        rec(idx).state |= FirstChildBit;
        rec(idx).prev = idx;
        return;
    }
    const int first = p.firstChild;
    const int last = rec(first).prev;
    rec(last).next = idx;
    rec(idx).prev = last;
    rec(first).prev = idx;
}

void XmlDocument::linkFirst(int parentIdx, int idx)
{
    ElemRecord &p = rec(parentIdx);
    const int first = p.firstChild;
    rec(idx).parent = parentIdx;
    if (first) {
        rec(first).state &= ~FirstChildBit;
        rec(idx).prev = rec(first).prev;
        rec(first).prev = idx;
        rec(idx).next = first;
    } else {
        rec(idx).prev = idx;
        rec(idx).next = 0;
    }
    rec(parentIdx).firstChild = idx;
    rec(idx).state |= FirstChildBit;
}

void XmlDocument::linkAfter(int ref, int idx)
{
    const int parentIdx = rec(ref).parent;
    rec(idx).parent = parentIdx;
    rec(idx).state &= ~FirstChildBit;
    const int nxt = rec(ref).next;
    rec(idx).next = nxt;
    rec(idx).prev = ref;
    if (nxt)
        rec(nxt).prev = idx;
    else
        rec(rec(parentIdx).firstChild).prev = idx;
    rec(ref).next = idx;
}

void XmlDocument::unlink(int idx)
{
    const int parentIdx = rec(idx).parent;
    ElemRecord &p = rec(parentIdx);
    const int nxt = rec(idx).next;
    if (rec(idx).state & FirstChildBit) {
        if (nxt) {
            rec(nxt).prev = rec(idx).prev;
            rec(nxt).state |= FirstChildBit;
        }
        p.firstChild = nxt;
    } else {
        const int prv = rec(idx).prev;
        rec(prv).next = nxt;
        if (nxt)
            rec(nxt).prev = prv;
        else
            rec(p.firstChild).prev = prv;
    }
    rec(idx).state &= ~FirstChildBit;
    rec(idx).next = 0;
    rec(idx).prev = 0;
}

XmlDocument::BuildResult XmlDocument::build(const QChar *s, int n, int parentIdx)
{
    struct Open
    {
        int idx;
        int nameStart;
        int nameLen;
    };
    std::vector<Open> open;
    open.reserve(7);
    BuildResult result;
    StringSink sink(&m_result);
    const int baseLevel = rec(parentIdx).level + 1;
    auto markBad = [&]() {
        rec(parentIdx).state |= NotWellFormed;
        result.notWellFormed = true;
    };
    int pos = 0;
    while (true) {
        const Token t = scanNode(s, n, pos, &sink);
        if (t.kind == Token::None)
            break;
        if (t.kind == Token::StartTag) {
            const int idx = newRecord();
            ElemRecord &r = rec(idx);
            r.start = t.start;
            r.startTagLen = t.length;
            r.level = baseLevel + int(open.size());
            linkLast(open.empty() ? parentIdx : open.back().idx, idx);
            ++result.count;
            if (t.emptyElem) {
                rec(idx).length = t.length;
                rec(idx).endTagLen = 0;
            } else {
                open.push_back({idx, t.nameStart, t.nameEnd - t.nameStart});
            }
        } else if (t.kind == Token::EndTag) {
            const int len = t.nameEnd - t.nameStart;
            int k = int(open.size()) - 1;
            for (; k >= 0; --k) {
                const Open &o = open[size_t(k)];
                if (o.nameLen == len && std::equal(s + o.nameStart, s + o.nameStart + len, s + t.nameStart))
                    break;
            }
            if (k >= 0) {
                for (int j = int(open.size()) - 1; j > k; --j) {
                    makeUnended(open[size_t(j)].idx, t.start + 1, s);
                    markBad();
                }
                ElemRecord &r = rec(open[size_t(k)].idx);
                r.length = t.start + t.length - r.start;
                r.endTagLen = t.length;
                open.resize(size_t(k));
            } else {
                sink.add(itemText("lone_end_tag", {{"tagname", QString(s + t.nameStart, len)},
                                                   {"offset", IntText(t.start)}}));
                markBad();
            }
        } else if (t.kind == Token::Error || t.syntaxError) {
            markBad();
        }
        pos = t.start + t.length;
    }
    for (int j = int(open.size()) - 1; j >= 0; --j) {
        makeUnended(open[size_t(j)].idx, n, s);
        markBad();
    }
    return result;
}

// A start tag that no end tag closes: the element ends with its start tag and its
// children become its following siblings.
void XmlDocument::makeUnended(int idx, int offset2, const QChar *s)
{
    ElemRecord &r = rec(idx);
    r.state |= UnendedBit;
    r.length = r.startTagLen;
    r.endTagLen = 0;
    const int first = r.firstChild;
    if (first) {
        const int parentIdx = r.parent;
        const int last = rec(first).prev;
        for (int c = first; c; c = rec(c).next) {
            rec(c).parent = parentIdx;
            // The moved subtree is one level higher now.
            int d = c;
            while (d) {
                rec(d).level -= 1;
                if (rec(d).firstChild) {
                    d = rec(d).firstChild;
                    continue;
                }
                while (d != c && rec(d).next == 0)
                    d = rec(d).parent;
                d = d == c ? 0 : rec(d).next;
            }
        }
        // idx is its parent's last child while it is being closed.
        rec(first).state &= ~FirstChildBit;
        rec(first).prev = idx;
        rec(idx).next = first;
        rec(idx).firstChild = 0;
        rec(rec(parentIdx).firstChild).prev = last;
    }
    int nameEnd = r.start + 1;
    const int n = r.start + r.startTagLen;
    while (nameEnd < n && !isWs(s[nameEnd].unicode()) && s[nameEnd].unicode() != '/' && s[nameEnd].unicode() != '>')
        ++nameEnd;
    StringSink sink(&m_result);
    sink.add(itemText("unended_start_tag", {{"tagname", QString(s + r.start + 1, nameEnd - r.start - 1)},
                                            {"offset", IntText(r.start)},
                                            {"offset2", IntText(offset2)}}));
}

QString XmlDocument::ErrorText() const
{
    XmlDocument items;
    items.SetDocText(m_result);
    QStringList messages;
    bool parseMessageTaken = false;
    const QChar *s = items.m_text.constData();
    const int n = items.m_text.size();
    for (int r = items.m_records.empty() ? 0 : items.rec(0).firstChild; r; r = items.rec(r).next) {
        const QString name = items.TagNameOf(r);
        std::vector<AttrInfo> attrs;
        scanAttrs(s, n, items.rec(r).start + 1, &attrs);
        auto attr = [&](const char *an) {
            for (const AttrInfo &a : attrs) {
                if (QStringView(s + a.nameStart, a.nameLen) == QLatin1String(an))
                    return DecodeRefs(attrValueText(s, a));
            }
            return QString();
        };
        QString msg;
        bool parseItem = true;
        if (name == QLatin1String("root_has_sibling"))
            msg = QStringLiteral("root element has sibling");
        else if (name == QLatin1String("no_root_element"))
            msg = QStringLiteral("no root element");
        else if (name == QLatin1String("lone_end_tag"))
            msg = QStringLiteral("lone end tag '") + attr("tagname") + QStringLiteral("' at offset ") + attr("offset");
        else if (name == QLatin1String("unended_start_tag"))
            msg = QStringLiteral("start tag '") + attr("tagname") + QStringLiteral("' at offset ") + attr("offset")
                + QStringLiteral(" expecting end tag at offset ") + attr("offset2");
        else if (name == QLatin1String("first_tag_syntax"))
            msg = QStringLiteral("tag syntax error at offset ") + attr("offset") + QStringLiteral(" expecting tag name / ! or ?");
        else if (name == QLatin1String("exclamation_tag_syntax"))
            msg = QStringLiteral("tag syntax error at offset ") + attr("offset") + QStringLiteral(" expecting 'DOCTYPE' [ or -");
        else if (name == QLatin1String("doctype_tag_syntax"))
            msg = QStringLiteral("tag syntax error at offset ") + attr("offset") + QStringLiteral(" expecting markup declaration");
        else if (name == QLatin1String("comment_tag_syntax"))
            msg = QStringLiteral("tag syntax error at offset ") + attr("offset") + QStringLiteral(" expecting - to begin comment");
        else if (name == QLatin1String("cdata_section_syntax"))
            msg = QStringLiteral("tag syntax error at offset ") + attr("offset") + QStringLiteral(" expecting 'CDATA'");
        else if (name == QLatin1String("unterminated_tag_syntax"))
            msg = QStringLiteral("unterminated tag at offset ") + attr("offset");
        else {
            parseItem = false;
            if (name == QLatin1String("file_error")) {
                msg = attr("msg");
            } else if (name == QLatin1String("bom")) {
                msg = QStringLiteral("BOM +");
            } else if (name == QLatin1String("read") || name == QLatin1String("write")) {
                const QString enc = attr("encoding");
                msg = (enc.isEmpty() ? QString() : enc + QLatin1Char(' ')) + QStringLiteral("length ") + attr("length");
            } else if (name == QLatin1String("nulls_removed")) {
                msg = QStringLiteral("removed ") + attr("count") + QStringLiteral(" nulls");
            } else if (name == QLatin1String("endian_swap")) {
                msg = QStringLiteral("endian swap");
            } else if (name == QLatin1String("utf8_detection")) {
                msg = QStringLiteral("(used UTF-8 detection)");
            } else if (name == QLatin1String("converted_to")) {
                msg = QStringLiteral("to ") + attr("encoding") + QStringLiteral(" length ") + attr("length");
            } else if (name == QLatin1String("converted_from")) {
                msg = attr("encoding") + QStringLiteral(" length ") + attr("length") + QStringLiteral(" to");
            } else if (name == QLatin1String("conversion_loss")) {
                msg = QStringLiteral("(chars lost in conversion!)");
            } else {
                continue;
            }
        }
        if (parseItem) {
            if (parseMessageTaken)
                continue;
            parseMessageTaken = true;
        }
        messages.append(msg);
    }
    return messages.join(QLatin1Char(' '));
}

QString XmlDocument::EscapeChars(const QString &text, int flags)
{
    QString out;
    const int n = text.size();
    out.reserve(n + n / 10 + 7);
    const QChar *s = text.constData();
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            if (flags & EscapeQuotes)
                out += QLatin1String("&quot;");
            else
                out += QChar(c);
            break;
        case '\'':
            if (flags & EscapeQuotes)
                out += QLatin1String("&apos;");
            else
                out += QChar(c);
            break;
        case '&': {
            if (flags & KeepRefs) {
                int j = i + 1;
                bool complete = false;
                if (j < n) {
                    const char16_t f = s[j].unicode();
                    if (f == '#' || f == ':' || f == '_' || isAsciiLetter(f) || f > 127) {
                        ++j;
                        while (j < n) {
                            const char16_t g = s[j].unicode();
                            if (g == ';') {
                                complete = true;
                                break;
                            }
                            if (!(isAsciiLetter(g) || (g >= '0' && g <= '9') || g == '-' || g == '.' || g == ':'
                                  || g == '_' || g > 127))
                                break;
                            ++j;
                        }
                    }
                }
                if (complete) {
                    out += QStringView(s + i, j + 1 - i);
                    i = j;
                    break;
                }
            }
            out += QLatin1String("&amp;");
            break;
        }
        default:
            out += QChar(c);
        }
    }
    return out;
}

QString XmlDocument::DecodeRefs(const QString &text, int length)
{
    const int n = length < 0 ? text.size() : std::min(length, text.size());
    const QChar *s = text.constData();
    QString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() != '&') {
            out += c;
            continue;
        }
        int semi = -1;
        bool nonAscii = false;
        for (int j = i + 1; j < n && j <= i + 9; ++j) {
            if (s[j].unicode() == ';') {
                semi = j;
                break;
            }
            if (s[j].unicode() > 127) {
                nonAscii = true;
                break;
            }
        }
        if (semi < 0 || nonAscii) {
            out += c;
            continue;
        }
        const QString name(s + i + 1, semi - i - 1);
        uint cp = 0;
        bool ok = false;
        if (!name.isEmpty() && name.at(0) == QLatin1Char('#')) {
            int k = 1;
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            if (hex)
                k = 2;
            quint64 v = 0;
            int digits = 0;
            for (; k < name.size(); ++k) {
                const char16_t d = name.at(k).unicode();
                int dv;
                if (d >= '0' && d <= '9')
                    dv = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    dv = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    dv = d - 'A' + 10;
                else
                    break;
                v = v * (hex ? 16 : 10) + quint64(dv);
                if (v > 0x10FFFF)
                    v = 0x110000;  // stays out of range, never overflows
                ++digits;
            }
            if (digits > 0 && v >= 1 && v <= 0x10FFFF) {
                cp = uint(v);
                ok = true;
            }
        } else if (!name.isEmpty()) {
            ok = lookupEntity(name, &cp);
        }
        if (!ok) {
            out += c;
            continue;
        }
        appendCodePoint(&out, cp);
        i = semi;
    }
    return out;
}

QString XmlDocument::WrapCdata(const QString &text)
{
    QString inner = text;
    inner.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + inner + QStringLiteral("]]>");
}

bool XmlDocument::NodeMarkup(int kind, const QString &text, QString *markup)
{
    QString m;
    switch (kind) {
    case NodeElement:
        m = QLatin1Char('<') + text + QStringLiteral("/>");
        break;
    case NodeText:
    case NodeWhitespace:
        m = EscapeChars(text, 0);
        break;
    case NodeCdata:
        if (text.contains(QStringLiteral("]]>")))
            return false;
        m = QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
        break;
    case NodeProcessingInstruction:
        m = QStringLiteral("<?") + text + QStringLiteral("?>");
        break;
    case NodeComment:
        m = QStringLiteral("<!--") + text + QStringLiteral("-->");
        break;
    case NodeDocumentType:
        m = text;
        break;
    case NodeLoneEndTag:
        m = QStringLiteral("</") + text + QLatin1Char('>');
        break;
    default:
        break;
    }
    if (markup)
        *markup = m;
    return true;
}

QString XmlDocument::IntText(int value)
{
    return QString::number(value);
}

// ---------------------------------------------------------------------------------------
// Navigation and reading

namespace {

// What a path argument asks for: everything, the elements of one name, or nothing.
struct PathQuery
{
    enum { Any, Name, Nothing } kind = Any;
    QString name;
};

bool isPathNameEnd(char16_t c)
{
    return c == ' ' || c == '/' || c == '=' || c == '[' || c == ']';
}

PathQuery readPath(const QString &path)
{
    PathQuery q;
    if (path.isEmpty())
        return q;
    const QChar *p = path.constData();
    const int n = path.size();
    int i = 0;
    bool absolute = false;
    bool anywhere = false;
    if (p[0] == QLatin1Char('/')) {
        if (n > 1 && p[1] == QLatin1Char('/')) {
            anywhere = true;
            i = 2;
        } else {
            absolute = true;
            i = 1;
        }
    }
    auto readName = [&](int from) {
        int j = from;
        while (j < n && !isPathNameEnd(p[j].unicode()))
            ++j;
        return j;
    };
    int steps = 0;
    QString firstName;
    q.kind = PathQuery::Nothing;
    while (true) {
        if (i >= n)
            return q;  // empty step
        if (p[i] == QLatin1Char('@')) {
            const int j = readName(i + 1);
            if (j == i + 1 || j != n || steps == 0)
                return q;
            break;
        }
        const int j = readName(i);
        if (j == i)
            return q;
        if (steps == 0)
            firstName = QString(p + i, j - i);
        i = j;
        if (i < n && p[i] == QLatin1Char('[')) {
            ++i;
            if (i < n && p[i] >= QLatin1Char('1') && p[i] <= QLatin1Char('9')) {
                while (i < n && p[i] >= QLatin1Char('0') && p[i] <= QLatin1Char('9'))
                    ++i;
            } else if (i < n && p[i] == QLatin1Char('@')) {
                const int k = readName(i + 1);
                if (k == i + 1)
                    return q;
                i = k;
                if (i < n && p[i] == QLatin1Char('=')) {
                    ++i;
                    if (i < n && (p[i] == QLatin1Char('"') || p[i] == QLatin1Char('\''))) {
                        const QChar quote = p[i];
                        ++i;
                        while (i < n && p[i] != quote)
                            ++i;
                        if (i >= n)
                            return q;
                        ++i;
                    } else {
                        while (i < n && p[i] != QLatin1Char(']'))
                            ++i;
                    }
                }
            } else {
                const int k = readName(i);
                if (k == i)
                    return q;
                i = k;
            }
            if (i >= n || p[i] != QLatin1Char(']'))
                return q;
            ++i;
        }
        ++steps;
        if (i >= n)
            break;
        if (p[i] != QLatin1Char('/'))
            return q;
        ++i;
    }
    if (anywhere && steps > 1)
        return q;
    if (absolute || anywhere)
        return q;
    q.kind = PathQuery::Name;
    q.name = firstName;
    return q;
}

} // namespace

bool XmlDocument::FindElem(const QString &path)
{
    if (!positionValid())
        return false;
    const PathQuery q = readPath(path);
    if (q.kind == PathQuery::Nothing)
        return false;
    const int r = siblingNamed(m_main ? rec(m_main).next : rec(m_parent).firstChild, q.kind == PathQuery::Any, q.name);
    if (!r)
        return false;
    m_main = r;
    m_child = 0;
    m_nodeKind = NodeElement;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

bool XmlDocument::FindChild(const QString &path)
{
    if (!positionValid())
        return false;
    if (m_main == 0 && !FindElem())
        return false;
    const PathQuery q = readPath(path);
    if (q.kind == PathQuery::Nothing)
        return false;
    const int r = siblingNamed(m_child ? rec(m_child).next : rec(m_main).firstChild, q.kind == PathQuery::Any, q.name);
    if (!r)
        return false;
    m_child = r;
    return true;
}

int XmlDocument::siblingNamed(int r, bool anyName, const QString &name) const
{
    for (; r; r = rec(r).next)
        if (anyName || TagNameOf(r) == name)
            return r;
    return 0;
}

bool XmlDocument::EnterElem()
{
    if (!positionValid())
        return false;
    if (m_main == 0 || m_nodeKind != NodeElement)
        return false;
    m_parent = m_main;
    m_main = m_child;
    m_child = 0;
    m_nodeKind = m_main ? NodeElement : 0;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

bool XmlDocument::LeaveElem()
{
    if (!positionValid())
        return false;
    if (m_parent == 0)
        return false;
    m_child = m_main;
    m_main = m_parent;
    m_parent = rec(m_parent).parent;
    m_nodeKind = NodeElement;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

void XmlDocument::SetPosition(int parent, int main, int child)
{
    m_parent = parent;
    m_main = main;
    m_child = child;
    m_nodeKind = main ? NodeElement : 0;
    m_nodeOffset = m_nodeLength = 0;
}

int XmlDocument::ParentIndex(int index) const
{
    if (index < 0 || index >= int(m_records.size()))
        return 0;
    return rec(index).parent;
}

int XmlDocument::FindNode(int kinds)
{
    if (!positionValid())
        return 0;
    const QChar *s = m_text.constData();
    const int n = m_text.size();
    int pos;
    if (isNonElementNode()) {
        pos = m_nodeOffset + m_nodeLength;
    } else if (m_main) {
        pos = rec(m_main).start + rec(m_main).length;
    } else if (m_parent) {
        const ElemRecord &p = rec(m_parent);
        if (p.endTagLen == 0)
            return 0;
        pos = p.start + p.startTagLen;
    } else {
        pos = 0;
    }
    int lastElem = m_main;
    const int parentEnd = m_parent && rec(m_parent).endTagLen ? rec(m_parent).start + rec(m_parent).length - rec(m_parent).endTagLen : -1;
    while (pos < n) {
        const Token t = scanNode(s, n, pos, nullptr);
        if (t.kind == Token::None)
            return 0;
        int kind;
        if (t.kind == Token::EndTag) {
            if (t.start == parentEnd)
                return 0;
            kind = NodeLoneEndTag;
        } else if (t.kind == Token::Error) {
            kind = NodeError;
        } else if (t.kind == Token::StartTag) {
            const int elem = lastElem ? rec(lastElem).next : rec(m_parent).firstChild;
            if (elem == 0 || rec(elem).start != t.start) {
                pos = t.start + t.length;  // no record for it: pass it over
                continue;
            }
            if (kinds == 0 || (kinds & NodeElement)) {
                m_main = elem;
                m_child = 0;
                m_nodeKind = NodeElement;
                m_nodeOffset = m_nodeLength = 0;
                return NodeElement;
            }
            lastElem = elem;
            pos = rec(elem).start + rec(elem).length;
            continue;
        } else {
            kind = t.kind;
        }
        if (kinds == 0 || (kinds & kind)) {
            m_nodeKind = kind;
            m_nodeOffset = t.start;
            m_nodeLength = t.length;
            m_child = 0;
            m_main = lastElem;
            return kind;
        }
        pos = t.start + t.length;
    }
    return 0;
}

// The start offset of the attribute scan of the current element or processing
// instruction, or -1.
// The scan never goes past the start tag (or the processing instruction): it ends before
// the tag's closing ">" (and before the "/" of an empty-element tag, or the "?>"), so a
// stray quote in a broken tag can neither carry the scan nor an attribute written at its
// end out of the tag.
int XmlDocument::scanLimit(int index, bool pi) const
{
    if (pi)
        return std::max(m_nodeOffset + 2, std::min(m_text.size(), m_nodeOffset + m_nodeLength - 2));
    const ElemRecord &r = rec(index);
    int limit = std::min(m_text.size(), r.start + r.startTagLen - 1);
    if (r.endTagLen == 0 && !(r.state & UnendedBit) && limit > r.start + 1 && m_text.at(limit - 1) == QLatin1Char('/'))
        --limit;
    return std::max(r.start + 1, limit);
}

int XmlDocument::attrTarget(int *from, int *limit) const
{
    if (m_main && m_nodeKind == NodeElement && validRecord(m_main)) {
        *from = rec(m_main).start + 1;
        *limit = scanLimit(m_main, false);
        return m_main;
    }
    if (m_nodeKind == NodeProcessingInstruction) {
        *from = m_nodeOffset + 2;
        *limit = scanLimit(0, true);
        return 0;
    }
    return -1;
}

QString XmlDocument::GetAttr(const QString &name) const
{
    int from = 0, limit = 0;
    if (attrTarget(&from, &limit) < 0)
        return QString();
    std::vector<AttrInfo> attrs;
    const QChar *s = m_text.constData();
    scanAttrs(s, limit, from, &attrs);
    for (const AttrInfo &a : attrs) {
        if (QStringView(s + a.nameStart, a.nameLen) == name)
            return DecodeRefs(attrValueText(s, a));
    }
    return QString();
}

QString XmlDocument::GetAttrName(int n) const
{
    QString name;
    GetAttrAt(n, &name, nullptr);
    return name;
}

bool XmlDocument::GetAttrAt(int n, QString *name, QString *value) const
{
    int from = 0, limit = 0;
    if (n < 0 || attrTarget(&from, &limit) < 0)
        return false;
    std::vector<AttrInfo> attrs;
    const QChar *s = m_text.constData();
    scanAttrs(s, limit, from, &attrs);
    if (n >= int(attrs.size()))
        return false;
    const AttrInfo &a = attrs[size_t(n)];
    if (name)
        *name = QString(s + a.nameStart, a.nameLen);
    if (value)
        *value = DecodeRefs(attrValueText(s, a));
    return true;
}

QString XmlDocument::GetElemText(int index) const
{
    const QChar *s = m_text.constData();
    const int n = m_text.size();
    if (index == m_main && isNonElementNode()) {
        const int o = m_nodeOffset;
        const int l = m_nodeLength;
        auto inner = [&](int open, int close) {
            if (l < open + close)
                return QString(s + o, l);
            return QString(s + o + open, l - open - close);
        };
        switch (m_nodeKind) {
        case NodeText:
            return DecodeRefs(QString(s + o, l));
        case NodeCdata:
            return inner(9, 3);
        case NodeProcessingInstruction:
            return inner(2, 2);
        case NodeComment:
            return inner(4, 3);
        case NodeLoneEndTag:
            return inner(2, 1);
        default:
            return QString(s + o, l);
        }
    }
    if (!validRecord(index))
        return QString();
    const ElemRecord &r = rec(index);
    if (r.endTagLen == 0 || r.firstChild)
        return QString();
    const int cs = r.start + r.startTagLen;
    const int ce = r.start + r.length - r.endTagLen;
    if (ce <= cs)
        return QString();
    const QString content(s + cs, ce - cs);
    if (!content.contains(QLatin1Char('<')))
        return DecodeRefs(content);
    QString out;
    int pos = 0;
    const QChar *c = content.constData();
    const int cn = content.size();
    while (pos < cn) {
        const Token t = scanNode(c, cn, pos, nullptr);
        if (t.kind == Token::None)
            break;
        if (t.kind == NodeText)
            out += DecodeRefs(QString(c + t.start, t.length));
        else if (t.kind == NodeCdata && t.length >= 12)
            out += QStringView(c + t.start + 9, t.length - 12);
        pos = t.start + t.length;
    }
    (void)n;
    return out;
}

QString XmlDocument::TagNameOf(int index) const
{
    if (index <= 0 || index >= int(m_records.size()))
        return QString();
    const QChar *s = m_text.constData();
    const int n = m_text.size();
    int i = rec(index).start + 1;
    while (i < n && isWs(s[i].unicode()))
        ++i;
    int j = i;
    while (j < n) {
        const char16_t c = s[j].unicode();
        if (isWs(c) || c == '!' || c == '"' || c == '\'' || c == '/' || c == ';' || c == '<' || c == '='
            || c == '>' || c == '?' || c == '\\')
            break;
        ++j;
    }
    return QString(s + i, j - i);
}

QString XmlDocument::GetNodeName() const
{
    if (!isNonElementNode())
        return TagNameOf(m_main);
    const QChar *s = m_text.constData();
    const int end = m_nodeOffset + m_nodeLength;
    auto wordAt = [&](int i) {
        while (i < end && isWs(s[i].unicode()))
            ++i;
        int j = i;
        while (j < end && !isWs(s[j].unicode()) && s[j].unicode() != '>' && s[j].unicode() != '?'
               && s[j].unicode() != '[')
            ++j;
        return std::make_pair(i, j);
    };
    switch (m_nodeKind) {
    case NodeText:
    case NodeWhitespace:
        return QStringLiteral("#text");
    case NodeCdata:
        return QStringLiteral("#cdata-section");
    case NodeComment:
        return QStringLiteral("#comment");
    case NodeProcessingInstruction:
    case NodeLoneEndTag: {
        const auto w = wordAt(m_nodeOffset + 2);
        return QString(s + w.first, w.second - w.first);
    }
    case NodeDocumentType: {
        const auto first = wordAt(m_nodeOffset + 2);
        const auto second = wordAt(first.second);
        return QString(s + second.first, second.second - second.first);
    }
    default:
        return QString();
    }
}

QString XmlDocument::ElemPathOf(int index) const
{
    QString path;
    for (int r = index; r > 0 && r < int(m_records.size()); r = rec(r).parent) {
        const QString name = TagNameOf(r);
        int count = 1;
        for (int k = rec(rec(r).parent).firstChild; k && k != r; k = rec(k).next) {
            if (TagNameOf(k) == name)
                ++count;
        }
        QString step = QLatin1Char('/') + name;
        if (count >= 2)
            step += QLatin1Char('[') + QString::number(count) + QLatin1Char(']');
        path.prepend(step);
    }
    return path;
}

QString XmlDocument::OuterTextOf(int index) const
{
    if (!validRecord(index))
        return QString();
    const ElemRecord &r = rec(index);
    const int end = skipWhitespaceToTag(r.start + r.length);
    return m_text.mid(r.start, end - r.start);
}

QString XmlDocument::InnerTextOf(int index) const
{
    if (!validRecord(index))
        return QString();
    const ElemRecord &r = rec(index);
    if (r.endTagLen == 0)
        return QString();
    return m_text.mid(r.start + r.startTagLen, r.length - r.startTagLen - r.endTagLen);
}

// ---------------------------------------------------------------------------------------
// Saved positions

XmlDocument::PosMap *XmlDocument::mapAt(int map, int bucketsIfNew)
{
    if (map < 0)
        return nullptr;
    while (int(m_maps.size()) <= map) {
        PosMap m;
        m.buckets.resize(size_t(bucketsIfNew));
        m_maps.push_back(std::move(m));
    }
    return &m_maps[size_t(map)];
}

namespace {
int bucketOf(const QString &name, int count)
{
    uint sum = 0;
    for (const QChar c : name)
        sum += c.unicode();
    return int(sum % uint(count));
}
}

bool XmlDocument::SavePosition(const QString &name, int map)
{
    if (name.isNull())
        return false;
    PosMap *m = mapAt(map, 7);
    if (!m)
        return false;
    int index, state;
    if (m_child) {
        index = m_child;
        state = 2;
    } else if (m_main) {
        index = m_main;
        state = 1;
    } else {
        index = m_parent;
        state = 0;
    }
    state |= 4;
    auto &bucket = m->buckets[size_t(bucketOf(name, int(m->buckets.size())))];
    if (bucket.empty()) {
        bucket.resize(2);
        bucket[1].state = 8;
    }
    for (PosSlot &slot : bucket) {
        if ((slot.state & 4) && slot.name == name) {
            slot.index = index;
            slot.state = (slot.state & 8) | state;
            return true;
        }
    }
    for (PosSlot &slot : bucket) {
        if (!(slot.state & 4)) {
            slot.name = name;
            slot.index = index;
            slot.state = (slot.state & 8) | state;
            return true;
        }
    }
    // Every slot is in use: grow the bucket, keeping the slots in order.
    const size_t lastIndex = bucket.size() - 1;
    bucket[lastIndex].state &= ~8;
    bucket.resize(2 * lastIndex + 12);
    bucket.back().state = 8;
    PosSlot &slot = bucket[lastIndex + 1];
    slot.name = name;
    slot.index = index;
    slot.state = state;
    return true;
}

bool XmlDocument::RestorePosition(const QString &name, int map)
{
    if (name.isNull() || map < 0 || map >= int(m_maps.size()))
        return false;
    PosMap &m = m_maps[size_t(map)];
    if (m.buckets.empty())
        return false;
    const auto &bucket = m.buckets[size_t(bucketOf(name, int(m.buckets.size())))];
    for (const PosSlot &slot : bucket) {
        if (!(slot.state & 4) || slot.name != name)
            continue;
        if (slot.index < 0 || slot.index >= int(m_records.size()))
            return false;
        if (slot.state & 2) {
            m_child = slot.index;
            m_main = rec(m_child).parent;
            m_parent = rec(m_main).parent;
        } else if (slot.state & 1) {
            m_main = slot.index;
            m_child = 0;
            m_parent = rec(m_main).parent;
        } else {
            m_parent = slot.index;
            m_main = 0;
            m_child = 0;
        }
        m_nodeKind = m_main ? NodeElement : 0;
        m_nodeOffset = m_nodeLength = 0;
        return true;
    }
    return false;
}

bool XmlDocument::ReserveMap(int buckets, int map)
{
    if (map < 0 || buckets < 1 || map < int(m_maps.size()))
        return false;
    mapAt(map, buckets);
    return true;
}

void XmlDocument::dropRemovedPositions()
{
    for (PosMap &m : m_maps) {
        for (auto &bucket : m.buckets) {
            std::vector<PosSlot> kept;
            for (const PosSlot &slot : bucket) {
                if ((slot.state & 4) && !(slot.index > 0 && slot.index < int(m_records.size())
                                          && (rec(slot.index).state & Removed)))
                    kept.push_back(slot);
            }
            const size_t size = bucket.size();
            for (size_t i = 0; i < size; ++i) {
                PosSlot slot = i < kept.size() ? kept[i] : PosSlot();
                slot.state &= ~8;
                if (i + 1 == size)
                    slot.state |= 8;
                bucket[i] = slot;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Editing

int XmlDocument::skipWhitespaceToTag(int pos) const
{
    const int n = m_text.size();
    int j = pos;
    while (j < n && isWs(m_text.at(j).unicode()))
        ++j;
    if (j >= n || m_text.at(j).unicode() == '<')
        return j;
    return pos;
}

void XmlDocument::shiftSubtree(int idx, int d)
{
    int r = idx;
    while (r) {
        rec(r).start += d;
        if (rec(r).firstChild) {
            r = rec(r).firstChild;
            continue;
        }
        while (r != idx && rec(r).next == 0)
            r = rec(r).parent;
        r = r == idx ? 0 : rec(r).next;
    }
}

// After a change of length d: the siblings from firstShifted on and every element behind
// the enclosing elements move; the enclosing elements (encloser and its ancestors, up to
// the document record) grow by d. Only the records the change reaches are visited, so
// appending at the end of the document costs nothing per existing element.
void XmlDocument::adjust(int firstShifted, int encloser, int d)
{
    if (d == 0)
        return;
    for (int r = firstShifted; r; r = rec(r).next)
        shiftSubtree(r, d);
    int a = encloser;
    while (true) {
        rec(a).length += d;
        if (a == 0)
            break;
        for (int r = rec(a).next; r; r = rec(r).next)
            shiftSubtree(r, d);
        a = rec(a).parent;
    }
}

void XmlDocument::markSubtreeRemoved(int idx, bool includeSelf)
{
    if (includeSelf)
        rec(idx).state |= Removed;
    int r = rec(idx).firstChild;
    while (r) {
        rec(r).state |= Removed;
        if (rec(r).firstChild) {
            r = rec(r).firstChild;
            continue;
        }
        while (r != idx && rec(r).next == 0)
            r = rec(r).parent;
        r = r == idx ? 0 : rec(r).next;
    }
}

// Opens an empty-element or unended element so that it holds inner between new tags.
void XmlDocument::openEmpty(int idx, const QString &inner, bool lineEnds)
{
    ElemRecord &r = rec(idx);
    const QString name = TagNameOf(idx);
    const QString ins = QLatin1Char('>') + (lineEnds ? kLineEnd : QString()) + inner
        + (lineEnds ? kLineEnd : QString()) + QStringLiteral("</") + name;
    const int slash = r.start + r.startTagLen - 2;
    const bool replaceSlash = !(r.state & UnendedBit) && slash > r.start && m_text.at(slash) == QLatin1Char('/');
    const int pos = replaceSlash ? slash : r.start + r.startTagLen - 1;
    m_text.replace(pos, replaceSlash ? 1 : 0, ins);
    const int d = ins.size() - (replaceSlash ? 1 : 0);
    rec(idx).startTagLen -= replaceSlash ? 1 : 0;
    rec(idx).endTagLen = name.size() + 3;
    rec(idx).state &= ~UnendedBit;
    adjust(0, idx, d);
}

int XmlDocument::nodeFollowerFirst() const
{
    return m_main ? rec(m_main).next : rec(m_parent).firstChild;
}

bool XmlDocument::place(int parentIdx, int ref, bool useNode, const QString &markup, int flags, Placement *out)
{
    const bool lineEnd = !(flags & NoLineEnd);
    const QString withEnd = lineEnd ? markup + kLineEnd : markup;
    int pos;
    int firstShifted;
    if (useNode && !(flags & Before)) {
        pos = skipWhitespaceToTag(m_nodeOffset + m_nodeLength);
        firstShifted = nodeFollowerFirst();
        out->mode = m_main ? LinkAfter : LinkFirst;
        out->ref = m_main;
    } else if (ref) {
        const ElemRecord &r = rec(ref);
        if (!(flags & Before)) {
            pos = skipWhitespaceToTag(r.start + r.length);
            firstShifted = r.next;
            out->mode = LinkAfter;
            out->ref = ref;
        } else {
            pos = r.start;
            firstShifted = ref;
            const int prev = (r.state & FirstChildBit) ? 0 : r.prev;
            out->mode = prev ? LinkAfter : LinkFirst;
            out->ref = prev;
        }
    } else if (parentIdx == 0) {
        pos = (flags & Before) ? 0 : m_text.size();
        firstShifted = (flags & Before) ? rec(0).firstChild : 0;
        out->mode = (flags & Before) ? LinkFirst : LinkLast;
        out->ref = 0;
    } else {
        const ElemRecord &p = rec(parentIdx);
        out->mode = (flags & Before) ? LinkFirst : LinkLast;
        out->ref = 0;
        if (p.endTagLen == 0) {
            const bool unended = p.state & UnendedBit;
            const int slashPos = p.start + p.startTagLen - 2;
            const bool replaceSlash = !unended && slashPos > p.start && m_text.at(slashPos) == QLatin1Char('/');
            const int at = replaceSlash ? slashPos : p.start + p.startTagLen - 1;
            out->start = at + 1 + (lineEnd ? 2 : 0);
            openEmpty(parentIdx, markup, lineEnd);
            return true;
        }
        const int contentStart = p.start + p.startTagLen;
        const int contentEnd = p.start + p.length - p.endTagLen;
        pos = (flags & Before) ? contentStart : contentEnd;
        firstShifted = (flags & Before) ? p.firstChild : 0;
        if (contentStart == contentEnd && lineEnd) {
            m_text.insert(pos, kLineEnd + withEnd);
            out->start = pos + 2;
            adjust(firstShifted, parentIdx, withEnd.size() + 2);
            return true;
        }
    }
    m_text.insert(pos, withEnd);
    out->start = pos;
    adjust(firstShifted, parentIdx, withEnd.size());
    return true;
}

void XmlDocument::linkByPlacement(const Placement &p, int parentIdx, int idx)
{
    rec(idx).level = rec(parentIdx).level + 1;
    if (p.mode == LinkAfter && p.ref)
        linkAfter(p.ref, idx);
    else if (p.mode == LinkFirst)
        linkFirst(parentIdx, idx);
    else
        linkLast(parentIdx, idx);
}

void XmlDocument::ensureRootRecord()
{
    if (!m_records.empty())
        return;
    m_records.push_back(ElemRecord());
    m_records[0].level = -1;
    m_records[0].length = m_text.size();
}

bool XmlDocument::AppendElem(const QString &name, const QString &data, int flags)
{
    if ((flags & AsChild) && m_main == 0)
        return false;
    if ((flags & Unended) && !data.isEmpty())
        return false;
    ensureRootRecord();
    if (!positionValid())
        return false;
    QString markup;
    int startTagLen, endTagLen;
    if (!data.isEmpty()) {
        const QString content = (flags & AsCdata) ? WrapCdata(data) : EscapeChars(data, flags);
        markup = QLatin1Char('<') + name + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>');
        startTagLen = name.size() + 2;
        endTagLen = name.size() + 3;
    } else {
        if (flags & Unended)
            markup = QLatin1Char('<') + name + QLatin1Char('>');
        else if (flags & SpaceBeforeSlash)
            markup = QLatin1Char('<') + name + QStringLiteral(" />");
        else
            markup = QLatin1Char('<') + name + QStringLiteral("/>");
        startTagLen = markup.size();
        endTagLen = 0;
    }
    const bool asChild = flags & AsChild;
    const int parentIdx = asChild ? m_main : m_parent;
    const int ref = asChild ? m_child : m_main;
    Placement p;
    place(parentIdx, ref, !asChild && isNonElementNode(), markup, flags, &p);
    const int idx = newRecord();
    ElemRecord &r = rec(idx);
    r.start = p.start;
    r.length = markup.size();
    r.startTagLen = startTagLen;
    r.endTagLen = endTagLen;
    if ((flags & Unended) && data.isEmpty())
        r.state |= UnendedBit;
    linkByPlacement(p, parentIdx, idx);
    if (asChild) {
        m_child = idx;
    } else {
        m_main = idx;
        m_child = 0;
    }
    m_nodeKind = NodeElement;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

bool XmlDocument::AppendElem(const QString &name, int data, int flags)
{
    return AppendElem(name, IntText(data), flags);
}

bool XmlDocument::InsertNode(int kind, const QString &text, int flags)
{
    QString markup;
    if (!NodeMarkup(kind, text, &markup))
        return false;
    switch (kind) {
    case NodeElement:
    case NodeText:
    case NodeWhitespace:
    case NodeCdata:
    case NodeLoneEndTag:
        flags |= NoLineEnd;
        break;
    case NodeProcessingInstruction:
    case NodeComment:
    case NodeDocumentType:
        break;
    default:
        return false;
    }
    ensureRootRecord();
    if (!positionValid())
        return false;
    Placement p;
    place(m_parent, m_main, isNonElementNode(), markup, flags & ~AsChild, &p);
    if (kind == NodeElement) {
        const int idx = newRecord();
        rec(idx).start = p.start;
        rec(idx).length = markup.size();
        rec(idx).startTagLen = markup.size();
        linkByPlacement(p, m_parent, idx);
        m_main = idx;
        m_child = 0;
        m_nodeKind = NodeElement;
        m_nodeOffset = m_nodeLength = 0;
        return true;
    }
    m_main = p.mode == LinkAfter ? p.ref : 0;
    m_child = 0;
    m_nodeKind = kind;
    m_nodeOffset = p.start;
    m_nodeLength = markup.size();
    return true;
}

bool XmlDocument::SetAttr(int index, const QString &name, const QString &value, int flags)
{
    if (!positionValid())
        return false;
    int from, limit;
    bool pi = false;
    if (index != 0 && m_nodeKind == NodeElement && validRecord(index)) {
        from = rec(index).start + 1;
        limit = scanLimit(index, false);
    } else if (index == m_main && m_nodeKind == NodeProcessingInstruction) {
        from = m_nodeOffset + 2;
        limit = scanLimit(0, true);
        pi = true;
    } else {
        return false;
    }
    const QString escaped = EscapeChars(value, flags | EscapeQuotes);
    std::vector<AttrInfo> attrs;
    const int stop = scanAttrs(m_text.constData(), limit, from, &attrs);
    const QChar *s = m_text.constData();
    int pos = stop;
    int replaceLen = 0;
    QString ins;
    bool found = false;
    for (const AttrInfo &a : attrs) {
        if (QStringView(s + a.nameStart, a.nameLen) != name)
            continue;
        found = true;
        if (a.hasEq) {
            pos = a.valTokStart;
            replaceLen = a.valTokEnd - a.valTokStart;
            ins = QLatin1Char('"') + escaped + QLatin1Char('"');
        } else {
            // A bare attribute word gets its value written after it.
            pos = a.nameStart + a.nameLen;
            ins = QStringLiteral("=\"") + escaped + QLatin1Char('"');
        }
        break;
    }
    if (!found)
        ins = QLatin1Char(' ') + name + QStringLiteral("=\"") + escaped + QLatin1Char('"');
    m_text.replace(pos, replaceLen, ins);
    const int d = ins.size() - replaceLen;
    if (pi) {
        m_nodeLength += d;
        adjust(nodeFollowerFirst(), m_parent, d);
    } else {
        rec(index).startTagLen += d;
        adjust(rec(index).firstChild, index, d);
    }
    return true;
}

bool XmlDocument::SetAttr(int index, const QString &name, int value, int flags)
{
    return SetAttr(index, name, IntText(value), flags);
}

bool XmlDocument::SetElemText(int index, const QString &text, int flags)
{
    if (!positionValid())
        return false;
    if (index == m_main && isNonElementNode()) {
        QString markup;
        if (!NodeMarkup(m_nodeKind, text, &markup))
            return false;
        m_text.replace(m_nodeOffset, m_nodeLength, markup);
        const int d = markup.size() - m_nodeLength;
        m_nodeLength = markup.size();
        adjust(nodeFollowerFirst(), m_parent, d);
        return true;
    }
    if (!validRecord(index) || rec(index).firstChild)
        return false;
    const QString content = (flags & AsCdata) ? WrapCdata(text) : EscapeChars(text, flags);
    const ElemRecord &r = rec(index);
    if (r.endTagLen == 0) {
        openEmpty(index, content, false);
        return true;
    }
    const int pos = r.start + r.startTagLen;
    const int oldLen = r.length - r.startTagLen - r.endTagLen;
    m_text.replace(pos, oldLen, content);
    adjust(0, index, content.size() - oldLen);
    return true;
}

bool XmlDocument::SetElemText(int index, int value)
{
    return SetElemText(index, IntText(value), 0);
}

bool XmlDocument::SetElemMarkup(const QString &markup)
{
    if (!positionValid() || !validRecord(m_main) || m_nodeKind != NodeElement)
        return false;
    m_result.clear();
    const int e = m_main;
    markSubtreeRemoved(e, false);
    rec(e).firstChild = 0;
    dropRemovedPositions();
    const int temp = newRecord();
    rec(temp).level = rec(e).level;
    const BuildResult built = build(markup.constData(), markup.size(), temp);
    const bool wellFormed = !(rec(temp).state & NotWellFormed);
    int contentStart;
    if (rec(e).endTagLen == 0) {
        const ElemRecord &r = rec(e);
        const int slashPos = r.start + r.startTagLen - 2;
        const bool replaceSlash = !(r.state & UnendedBit) && slashPos > r.start && m_text.at(slashPos) == QLatin1Char('/');
        contentStart = (replaceSlash ? slashPos : r.start + r.startTagLen - 1) + 1;
        openEmpty(e, markup, false);
    } else {
        const ElemRecord &r = rec(e);
        contentStart = r.start + r.startTagLen;
        const int oldLen = r.length - r.startTagLen - r.endTagLen;
        m_text.replace(contentStart, oldLen, markup);
        adjust(0, e, markup.size() - oldLen);
    }
    const int first = rec(temp).firstChild;
    for (int c = first; c; c = rec(c).next) {
        shiftSubtree(c, contentStart);
        rec(c).parent = e;
    }
    rec(e).firstChild = first;
    rec(temp).firstChild = 0;
    rec(temp).state |= Removed;
    (void)built;
    m_child = 0;
    m_nodeKind = NodeElement;
    m_nodeOffset = m_nodeLength = 0;
    return wellFormed;
}

bool XmlDocument::InsertMarkup(const QString &markup, int flags)
{
    const bool asChild = flags & AsChild;
    if (asChild && !validRecord(m_main))
        return false;
    ensureRootRecord();
    if (!positionValid())
        return false;
    m_result.clear();
    const int parentIdx = asChild ? m_main : m_parent;
    const int ref = asChild ? m_child : m_main;
    const int temp = newRecord();
    rec(temp).level = rec(parentIdx).level;
    const BuildResult built = build(markup.constData(), markup.size(), temp);
    const bool wellFormed = !(rec(temp).state & NotWellFormed);
    const int first = rec(temp).firstChild;
    int count = 0;
    for (int c = first; c; c = rec(c).next)
        ++count;
    (void)built;
    QString ins;
    int shift;
    if (wellFormed && count >= 1) {
        const int last = rec(first).prev;
        const int s0 = rec(first).start;
        const int s1 = rec(last).start + rec(last).length;
        ins = markup.mid(s0, s1 - s0);
        shift = -s0;
    } else {
        ins = markup;
        flags |= NoLineEnd;
        shift = 0;
    }
    Placement p;
    place(parentIdx, ref, !asChild && isNonElementNode(), ins, flags, &p);
    shift += p.start;
    // Move the parsed elements into place, linked in order after the reference.
    std::vector<int> tops;
    for (int c = first; c; c = rec(c).next)
        tops.push_back(c);
    rec(temp).firstChild = 0;
    rec(temp).state |= Removed;
    Placement link = p;
    for (int c : tops) {
        shiftSubtree(c, shift);
        rec(c).state &= ~FirstChildBit;
        rec(c).next = rec(c).prev = 0;
        linkByPlacement(link, parentIdx, c);
        link.mode = LinkAfter;
        link.ref = c;
    }
    const int inserted = tops.empty() ? 0 : tops.front();
    if (asChild) {
        m_child = inserted;
    } else {
        m_main = inserted;
        m_child = 0;
    }
    m_nodeKind = m_main ? NodeElement : 0;
    m_nodeOffset = m_nodeLength = 0;
    return wellFormed && count == 1;
}

bool XmlDocument::RemoveElem()
{
    if (!positionValid())
        return false;
    if (!validRecord(m_main) || m_nodeKind != NodeElement)
        return false;
    m_main = cutElement(m_main);
    m_child = 0;
    m_nodeKind = m_main ? NodeElement : 0;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

bool XmlDocument::RemoveChild()
{
    if (!positionValid())
        return false;
    if (!validRecord(m_child))
        return false;
    m_child = cutElement(m_child);
    m_nodeKind = m_main ? NodeElement : 0;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

int XmlDocument::cutElement(int e)
{
    const ElemRecord r = rec(e);
    const int end = skipWhitespaceToTag(r.start + r.length);
    const int prev = (r.state & FirstChildBit) ? 0 : r.prev;
    adjust(r.next, r.parent, -(end - r.start));
    m_text.remove(r.start, end - r.start);
    unlink(e);
    markSubtreeRemoved(e, true);
    dropRemovedPositions();
    return prev;
}

bool XmlDocument::RemoveNode()
{
    if (!positionValid())
        return false;
    int regionEnd;
    int before;  // the element before the removed node at this level
    if (isNonElementNode()) {
        m_text.remove(m_nodeOffset, m_nodeLength);
        adjust(nodeFollowerFirst(), m_parent, -m_nodeLength);
        regionEnd = m_nodeOffset;
        before = m_main;
    } else if (validRecord(m_main) && m_nodeKind == NodeElement) {
        const int e = m_main;
        const ElemRecord r = rec(e);
        before = (r.state & FirstChildBit) ? 0 : r.prev;
        adjust(r.next, r.parent, -r.length);
        m_text.remove(r.start, r.length);
        unlink(e);
        markSubtreeRemoved(e, true);
        dropRemovedPositions();
        regionEnd = r.start;
    } else {
        return false;
    }
    int regionStart;
    if (before)
        regionStart = rec(before).start + rec(before).length;
    else if (m_parent)
        regionStart = rec(m_parent).start + rec(m_parent).startTagLen;
    else
        regionStart = 0;
    // The last non-element node between the element before and the removed node.
    int nodeKind = 0, nodeOffset = 0, nodeLength = 0;
    const QChar *s = m_text.constData();
    int pos = regionStart;
    while (pos < regionEnd) {
        const Token t = scanNode(s, m_text.size(), pos, nullptr);
        if (t.kind == Token::None || t.kind == Token::StartTag)
            break;
        nodeKind = t.kind == Token::EndTag ? NodeLoneEndTag : t.kind == Token::Error ? NodeError : t.kind;
        nodeOffset = t.start;
        nodeLength = t.length;
        pos = t.start + t.length;
    }
    m_child = 0;
    m_main = before;
    if (nodeKind) {
        m_nodeKind = nodeKind;
        m_nodeOffset = nodeOffset;
        m_nodeLength = nodeLength;
    } else {
        m_nodeKind = before ? NodeElement : 0;
        m_nodeOffset = m_nodeLength = 0;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Files and encodings

QString XmlDocument::DeclaredEncoding(const QString &text)
{
    const QChar *s = text.constData();
    const int n = text.size();
    int pos = 0;
    bool seenStart = false;
    while (pos < n) {
        const Token t = scanNode(s, n, pos, nullptr);
        if (t.kind == Token::None || t.kind == Token::Error)
            return QString();
        if (t.kind == NodeProcessingInstruction && t.start == 0) {
            std::vector<AttrInfo> attrs;
            // The target follows "<?".
            int j = 2;
            while (j < t.length && isWs(s[j].unicode()))
                ++j;
            int k = j;
            while (k < t.length && !isWs(s[k].unicode()) && s[k].unicode() != '?')
                ++k;
            if (equalsFolded(s + j, k - j, "xml")) {
                scanAttrs(s, t.length, 2, &attrs);
                for (const AttrInfo &a : attrs) {
                    if (equalsFolded(s + a.nameStart, a.nameLen, "encoding"))
                        return attrValueText(s, a);
                }
                return QString();
            }
        } else if (t.kind == Token::StartTag) {
            const QChar *name = s + t.nameStart;
            const int nameLen = t.nameEnd - t.nameStart;
            if (!seenStart) {
                seenStart = true;
                if (!equalsFolded(name, nameLen, "html"))
                    return QString();
            } else if (equalsFolded(name, nameLen, "meta")) {
                std::vector<AttrInfo> attrs;
                scanAttrs(s, t.start + t.length, t.start + 1, &attrs);
                bool contentType = false;
                const AttrInfo *content = nullptr;
                for (const AttrInfo &a : attrs) {
                    if (equalsFolded(s + a.nameStart, a.nameLen, "http-equiv")) {
                        const QString v = attrValueText(s, a);
                        contentType = equalsFolded(v.constData(), v.size(), "content-type");
                    } else if (equalsFolded(s + a.nameStart, a.nameLen, "content")) {
                        content = &a;
                    }
                }
                if (contentType) {
                    if (!content)
                        return QString();
                    const QString v = attrValueText(s, *content);
                    QStringList words;
                    QString word;
                    for (const QChar ch : v) {
                        const char16_t c = ch.unicode();
                        if (isWs(c) || c == '"') {
                            if (!word.isEmpty())
                                words << word;
                            word.clear();
                        } else if (c == '!' || c == '\'' || c == '/' || c == ';' || c == '<' || c == '='
                                   || c == '>' || c == '?' || c == '\\') {
                            if (!word.isEmpty())
                                words << word;
                            word.clear();
                            words << QString(ch);
                        } else {
                            word += ch;
                        }
                    }
                    if (!word.isEmpty())
                        words << word;
                    for (int i = 0; i + 2 < words.size(); ++i) {
                        if (equalsFolded(words[i].constData(), words[i].size(), "charset") && words[i + 1] == QLatin1String("="))
                            return words[i + 2];
                    }
                    return QString();
                }
            }
        } else if (t.kind == Token::EndTag) {
            if (equalsFolded(s + t.nameStart, t.nameEnd - t.nameStart, "head"))
                return QString();
        }
        pos = t.start + t.length;
    }
    return QString();
}

int XmlDocument::CodePageOf(const QString &name)
{
    if (name.isEmpty())
        return 0;
    if (name.startsWith(QLatin1String("UTF-32")))
        return 65005;
    if (name.size() > 99)
        return -1;
    static const QHash<QString, int> table = [] {
        QHash<QString, int> h;
        for (int i = 0; i < XmlTables::kEncodingCount; ++i)
            h.insert(QString::fromLatin1(XmlTables::kEncodings[i].name), XmlTables::kEncodings[i].codePage);
        return h;
    }();
    QString key = name;
    for (QChar &c : key)
        c = QChar(foldAscii(c.unicode()));
    return table.value(key, -1);
}

int XmlDocument::Utf8ToUtf16(const char *bytes, int length, char16_t *buffer)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    int n = 0;
    while (n < length && p[n] != 0)
        ++n;
    int count = 0;
    auto put = [&](char16_t u) {
        if (buffer)
            buffer[count] = u;
        ++count;
    };
    int i = 0;
    while (i < n) {
        uint v = 0;
        bool valid = true;
        const int used = decodeUtf8(p, n, i, &v, &valid);
        i += used;
        if (!valid || v > 0x10FFFF) {
            put(u'?');
        } else if (v > 0xFFFF) {
            v -= 0x10000;
            put(char16_t(0xD800 + (v >> 10)));
            put(char16_t(0xDC00 + (v & 0x3FF)));
        } else {
            put(char16_t(v));
        }
    }
    return count;
}

bool XmlDocument::Utf8Valid(const char *bytes, int length)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    int i = 0;
    while (i < length && p[i] != 0) {
        uint v = 0;
        bool valid = true;
        i += decodeUtf8(p, length, i, &v, &valid);
        if (!valid)
            return false;
    }
    return true;
}

int XmlDocument::Utf16ToUtf8(const char16_t *text, int length, char *buffer, int size)
{
    int out = 0;
    for (int i = 0; i < length; ++i) {
        uint v = text[i];
        if (v >= 0xD800 && v < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            v = 0x10000 + ((v - 0xD800) << 10) + (uint(text[i + 1]) - 0xDC00);
            ++i;
        } else if (v >= 0xD800 && v < 0xE000) {
            v = '?';
        }
        char seq[4];
        int k;
        if (v < 0x80) {
            seq[0] = char(v);
            k = 1;
        } else if (v < 0x800) {
            seq[0] = char(0xC0 | (v >> 6));
            seq[1] = char(0x80 | (v & 0x3F));
            k = 2;
        } else if (v < 0x10000) {
            seq[0] = char(0xE0 | (v >> 12));
            seq[1] = char(0x80 | ((v >> 6) & 0x3F));
            seq[2] = char(0x80 | (v & 0x3F));
            k = 3;
        } else {
            seq[0] = char(0xF0 | (v >> 18));
            seq[1] = char(0x80 | ((v >> 12) & 0x3F));
            seq[2] = char(0x80 | ((v >> 6) & 0x3F));
            seq[3] = char(0x80 | (v & 0x3F));
            k = 4;
        }
        if (buffer) {
            if (out + k > size)
                break;
            std::memcpy(buffer + out, seq, size_t(k));
        }
        out += k;
    }
    if (buffer && out < size)
        buffer[out] = 0;
    return out;
}

QString XmlDocument::BytesToText(const QString &encoding, const QByteArray &bytes)
{
    int cp = CodePageOf(encoding);
    if (cp < 0)
        cp = 0;
    if (cp == 65005) {
        QString out;
        out.reserve(bytes.size() / 4 + 1);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.constData());
        for (int i = 0; i + 4 <= bytes.size(); i += 4) {
            const uint v = uint(p[i]) | (uint(p[i + 1]) << 8) | (uint(p[i + 2]) << 16) | (uint(p[i + 3]) << 24);
            if (v > 0x10FFFF)
                out += QLatin1Char('?');
            else
                appendCodePoint(&out, v);
        }
        return out;
    }
    if (cp == 0)
        cp = CodePageConverter::systemCodePage();
    if (cp == 65001)
        return QString::fromUtf8(bytes);
    return CodePageConverter::toUtf16(cp, bytes);
}

QByteArray XmlDocument::TextToBytes(const QString &encoding, const QString &text, bool *lost)
{
    if (lost)
        *lost = false;
    int cp = CodePageOf(encoding);
    if (cp < 0)
        cp = 0;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    if (cp == 65005) {
        QByteArray out;
        out.reserve(text.size() * 4);
        for (int i = 0; i < text.size(); ++i) {
            uint v = u[i];
            if (v >= 0xD800 && v < 0xDC00 && i + 1 < text.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                v = 0x10000 + ((v - 0xD800) << 10) + (uint(u[i + 1]) - 0xDC00);
                ++i;
            } else if (v >= 0xD800 && v < 0xE000) {
                v = '?';
            }
            out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char((v >> 16) & 0xFF)).append(char(v >> 24));
        }
        return out;
    }
    if (cp == 0)
        cp = CodePageConverter::systemCodePage();
    if (cp == 65001) {
        QByteArray out;
        out.resize(Utf16ToUtf8(u, text.size(), nullptr, 0));
        Utf16ToUtf8(u, text.size(), out.data(), out.size());
        return out;
    }
    bool loss = false;
    const QByteArray out = CodePageConverter::fromUtf16(cp, text, &loss);
    // Code pages whose conversion is never asked about replaced characters.
    static const int kNoLossQuestion[] = {50220, 50221, 50222, 50225, 50227, 50229, 52936, 54936, 65000, 65001};
    bool ask = !(cp >= 57002 && cp <= 57011);
    for (int c : kNoLossQuestion)
        ask = ask && c != cp;
    if (lost)
        *lost = ask && loss;
    return out;
}

bool XmlDocument::ReadTextFile(const QByteArray &path, QString *text, QString *result, int *flags, QString *encoding)
{
    QString items;
    int fileFlags = (flags ? *flags : 0) & ~(BomUtf16LE | BomUtf8 | BomUtf16BE);
    QString enc;
    bool ok = false;
    bool passedUsed = false;
    QString out;
    auto giveBack = [&]() {
        if (result)
            *result = items;
        if (flags)
            *flags = fileFlags;
        if (text)
            *text = out;
        if (encoding && !passedUsed)
            *encoding = enc;
        return ok;
    };
    // Only a regular file is read: a folder says so instead of passing for a huge file,
    // and a pipe or device never holds the caller up (opened without waiting, then checked).
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = fd < 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (fd >= 0)
            ::close(fd);
        fileError(&items, err);
        return giveBack();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *f = ::fdopen(fd, "rb");
    if (!f) {
        fileError(&items, errno);
        ::close(fd);
        return giveBack();
    }
    auto fail = [&](int err) {
        fileError(&items, err ? err : EIO);
        std::fclose(f);
        ok = false;
        return giveBack();
    };
    if (fseeko(f, 0, SEEK_END) != 0)
        return fail(errno);
    const off_t size = ftello(f);
    if (size < 0 || fseeko(f, 0, SEEK_SET) != 0)
        return fail(errno);
    if (size > off_t(512) * 1024 * 1024)
        return fail(EFBIG);  // offsets are 32-bit counts of 16-bit units
    if (size == 0) {
        addFileItem(&items, itemText("read", {{"encoding", QString()}, {"length", IntText(0)}}));
        ok = true;
        if (std::fclose(f) != 0)
            fileError(&items, errno);
        return giveBack();
    }
    QByteArray all;
    all.resize(int(size));
    if (std::fread(all.data(), 1, size_t(size), f) != size_t(size))
        return fail(std::ferror(f) ? errno : EIO);
    const int headLen = std::min(1024, all.size());
    const unsigned char *h = reinterpret_cast<const unsigned char *>(all.constData());
    int unit = 1;
    int skip = 0;
    if (headLen >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
        enc = QStringLiteral("UTF-8");
        fileFlags |= BomUtf8;
        skip = 3;
    } else if (headLen >= 2 && h[0] == 0xFF && h[1] == 0xFE) {
        enc = QStringLiteral("UTF-16LE");
        fileFlags |= BomUtf16LE;
        unit = 2;
        skip = 2;
    } else if (headLen >= 2 && h[0] == 0xFE && h[1] == 0xFF) {
        enc = QStringLiteral("UTF-16BE");
        fileFlags |= BomUtf16BE;
        unit = 2;
        skip = 2;
    }
    if (skip) {
        addFileItem(&items, itemText("bom", {}));
    } else {
        std::vector<char16_t> head(size_t(headLen) + 1);
        const int units = Utf8ToUtf16(all.constData(), headLen, head.data());
        enc = DeclaredEncoding(QString::fromUtf16(head.data(), units));
        if (enc.isEmpty() && h[0] == '<')
            enc = QStringLiteral("UTF-8");
    }
    if (encoding && unit == 1 && !encoding->isEmpty()) {
        enc = *encoding;
        passedUsed = true;
    }
    const QByteArray body = all.mid(skip);
    if (unit == 2) {
        const int units = body.size() / 2;
        const unsigned char *b = reinterpret_cast<const unsigned char *>(body.constData());
        const bool big = fileFlags & BomUtf16BE;
        out.reserve(units);
        int nulls = 0;
        for (int i = 0; i < units; ++i) {
            const ushort u = big ? ushort((b[2 * i] << 8) | b[2 * i + 1]) : ushort(b[2 * i] | (b[2 * i + 1] << 8));
            if (u == 0)
                ++nulls;
            else
                out += QChar(u);
        }
        addFileItem(&items, itemText("read", {{"encoding", enc}, {"length", IntText(units)}}));
        if (nulls)
            addFileItem(&items, itemText("nulls_removed", {{"count", IntText(nulls)}}));
        if (big)
            addFileItem(&items, itemText("endian_swap", {}));
    } else {
        QByteArray bytes = body;
        int nulls = 0;
        // Zero bytes are dropped, except in UTF-32 files where they are part of the values.
        if (!isUtf32CodePage(CodePageOf(enc))) {
            const int before = bytes.size();
            bytes.replace(char(0), QByteArray());
            nulls = before - bytes.size();
        }
        bool detection = false;
        if (enc.isEmpty()) {
            detection = true;
            if (Utf8Valid(bytes.constData(), bytes.size()))
                enc = QStringLiteral("UTF-8");
        }
        addFileItem(&items, itemText("read", {{"encoding", enc}, {"length", IntText(body.size())}}));
        if (nulls)
            addFileItem(&items, itemText("nulls_removed", {{"count", IntText(nulls)}}));
        if (detection)
            addFileItem(&items, itemText("utf8_detection", {}));
        out = BytesToText(enc, bytes);
        addFileItem(&items, itemText("converted_to", {{"encoding", QStringLiteral("UTF-16")}, {"length", IntText(out.size())}}));
    }
    ok = true;
    if (std::fclose(f) != 0)
        fileError(&items, errno);
    return giveBack();
}

bool XmlDocument::WriteTextFile(const QByteArray &path, const QString &text, QString *result, int *flags, QString *encoding)
{
    QString items;
    const int fileFlags = flags ? *flags : 0;
    QString enc;
    bool ok = false;
    bool passedUsed = false;
    auto giveBack = [&]() {
        if (result)
            *result = items;
        if (flags)
            *flags = fileFlags;
        if (encoding && !passedUsed)
            *encoding = enc;
        return ok;
    };
    // The file is written beside the target and renamed over it, so a failed or
    // interrupted save never leaves a truncated file behind.
    QByteArray tmpl = path + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        fileError(&items, errno);
        return giveBack();
    }
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.constData());
        fileError(&items, err);
        return giveBack();
    }
    auto fail = [&](int err) {
        fileError(&items, err ? err : EIO);
        std::fclose(f);
        ::unlink(tmpl.constData());
        ok = false;
        return giveBack();
    };
    int unit = 1;
    bool big = false;
    QByteArray bom;
    if (fileFlags & BomUtf8) {
        bom = QByteArray("\xEF\xBB\xBF", 3);
        enc = QStringLiteral("UTF-8");
    } else if (fileFlags & BomUtf16LE) {
        bom = QByteArray("\xFF\xFE", 2);
        enc = QStringLiteral("UTF-16LE");
        unit = 2;
    } else if (fileFlags & BomUtf16BE) {
        bom = QByteArray("\xFE\xFF", 2);
        enc = QStringLiteral("UTF-16BE");
        unit = 2;
        big = true;
    }
    if (!bom.isEmpty()) {
        if (std::fwrite(bom.constData(), 1, size_t(bom.size()), f) != size_t(bom.size()))
            return fail(errno);
        addFileItem(&items, itemText("bom", {}));
    }
    if (enc.isEmpty() && !text.isEmpty()) {
        enc = DeclaredEncoding(text);
        if (enc.isEmpty())
            enc = QStringLiteral("UTF-8");
    }
    if (encoding && unit == 1 && !encoding->isEmpty()) {
        enc = *encoding;
        passedUsed = true;
    }
    QByteArray bytes;
    if (text.isEmpty()) {
        addFileItem(&items, itemText("write", {{"encoding", enc}, {"length", IntText(0)}}));
    } else if (unit == 2) {
        bytes.resize(text.size() * 2);
        for (int i = 0; i < text.size(); ++i) {
            const ushort u = text.at(i).unicode();
            bytes[2 * i] = char(big ? u >> 8 : u & 0xFF);
            bytes[2 * i + 1] = char(big ? u & 0xFF : u >> 8);
        }
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) != size_t(bytes.size()))
            return fail(errno);
        if (big)
            addFileItem(&items, itemText("endian_swap", {}));
        addFileItem(&items, itemText("write", {{"encoding", enc}, {"length", IntText(text.size())}}));
    } else {
        bool lost = false;
        bytes = TextToBytes(enc, text, &lost);
        addFileItem(&items, itemText("converted_from", {{"encoding", QStringLiteral("UTF-16")}, {"length", IntText(text.size())}}));
        if (lost)
            addFileItem(&items, itemText("conversion_loss", {}));
        if (!bytes.isEmpty() && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) != size_t(bytes.size()))
            return fail(errno);
        addFileItem(&items, itemText("write", {{"encoding", enc}, {"length", IntText(bytes.size())}}));
    }
    if (std::fflush(f) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    struct stat st;
    ::fchmod(fd, ::stat(path.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    if (std::fclose(f) != 0) {
        fileError(&items, errno);
        ::unlink(tmpl.constData());
        return giveBack();
    }
    if (::rename(tmpl.constData(), path.constData()) != 0) {
        fileError(&items, errno);
        ::unlink(tmpl.constData());
        return giveBack();
    }
    ok = true;
    return giveBack();
}

bool XmlDocument::LoadFile(const QByteArray &path)
{
    QString text;
    QString items;
    int flags = m_docFlags;
    const bool read = ReadTextFile(path, &text, &items, &flags, nullptr);
    m_result = items;
    if (!read) {
        m_text.clear();
        m_records.clear();
        m_maps.clear();
        resetPosition();
        return false;
    }
    m_docFlags = flags & (BomUtf16LE | BomUtf8 | BomUtf16BE);
    m_text = text;
    parse();
    return WellFormed();
}

bool XmlDocument::SaveFile(const QByteArray &path)
{
    QString items;
    int flags = m_docFlags;
    const bool written = WriteTextFile(path, m_text, &items, &flags, nullptr);
    m_result = items;
    return written;
}
