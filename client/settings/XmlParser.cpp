/*
 * Turns file bytes into UTF-16 text and splits that text into nodes, attributes and decoded
 * references, keeping no state beyond lookup tables built on first use. Scanning works on offsets:
 * scanNode classifies one node and gives its length, the caller moves on by that length, and
 * scanAttrs then looks inside a tag already found. ReadTextFile opens and checks the file, picks
 * an encoding from the byte-order mark, the caller or DeclaredEncoding, and lets BytesToText
 * convert. Problems do not stop a scan; they become small items built by itemText, which go to a
 * sink or a result string.
 */
#include "XmlParser.h"
#include "XmlDocument.h"
#include "XmlWriter.h"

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

bool XmlParser::equalsFolded(const QChar *s, int len, const char *ascii)
{
    // The characters of s are folded but those of ascii are not, so the literal must be passed in
    // lower case, as "xml" or "content-type" are. The length test comes first so the loop can't
    // run past the end of either string.
    const int n = int(std::strlen(ascii));
    if (n != len)
        return false;
    for (int i = 0; i < n; ++i) {
        if (foldAscii(s[i].unicode()) != char16_t(ascii[i]))
            return false;
    }
    return true;
}

QString XmlParser::itemText(const char *name, std::initializer_list<std::pair<const char *, QString>> attrs)
{
    // Builds one item such as <read encoding="UTF-8" length="12"/>, with the attributes in the
    // order given. Values are escaped with quotes included, because an error message or encoding
    // name holding a quote would otherwise end the attribute early.
    QString s = QLatin1Char('<') + QLatin1String(name);
    for (const auto &a : attrs) {
        s += QLatin1Char(' ') + QLatin1String(a.first) + QStringLiteral("=\"")
            + XmlWriter::EscapeChars(a.second, XmlDocument::EscapeQuotes) + QLatin1Char('"');
    }
    s += QStringLiteral("/>");
    return s;
}

int XmlParser::findSeq(const QChar *s, int n, int from, const char *seq)
{
    const int m = int(std::strlen(seq));
    // The bound i + m <= n keeps the comparison inside the text and also covers a start beyond the
    // end, which simply finds nothing. Callers may therefore pass an offset just behind an opener
    // without checking it.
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
int XmlParser::scanTagEnd(const QChar *s, int n, int i, bool stopAtLt, bool *emptyElem)
{
    // Quotes only count directly after "=" (whitespace between is allowed), so a stray quote
    // elsewhere in a tag does not swallow the text behind it. In <a b="x>y"> the first ">" is
    // skipped because the quoted value is stepped over whole.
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
            // An unquoted value runs to whitespace or ">", so a slash in it belongs to the value.
            // The error-node stop at "<" has to be tested here too, since this inner loop bypasses
            // the test further down.
            while (i < n && !isWs(s[i].unicode()) && s[i].unicode() != '>') {
                if (stopAtLt && s[i].unicode() == '<')
                    return i;
                ++i;
            }
            unquotedEnd = i;
            continue;
        }
        if (c == '>') {
            // A slash before ">" marks an empty element unless an unquoted value ended exactly
            // here. <a b="c"/> is empty, while <a b=c/> is a plain start tag whose value is "c/",
            // which is also how scanAttrs reads it.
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
XmlParser::Token XmlParser::scanNode(const QChar *s, int n, int pos, ItemSink *sink)
{
    Token t;
    // At or past the end the token carries only its start and is otherwise left as constructed;
    // DeclaredEncoding tests for that kind as well as for errors. In the other cases the length is
    // at least 1, so a loop that adds it always moves forward.
    t.start = pos;
    if (pos >= n)
        return t;
    auto syntaxError = [&](const char *item) {
        if (sink)
            sink->add(itemText(item, {{"offset", XmlWriter::IntText(pos)}}));
        // The search starts behind the node's own "<", and a later "<" ends the error node. One
        // malformed tag thus costs only its own stretch, and the next tag is still read normally.
        const int end = scanTagEnd(s, n, pos + 1, true, nullptr);
        t.kind = Token::Error;
        t.length = (end < 0 ? n : end) - pos;
    };
    auto unterminated = [&](const char *type) {
        if (sink)
            sink->add(itemText("unterminated_tag_syntax",
                               {{"type", QLatin1String(type)}, {"offset", XmlWriter::IntText(pos)}}));
        // With no closing mark the error node takes the rest of the text, so nothing after it is
        // scanned as a node.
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
        // A text node ends before "<" but also just after a ">". "a>b<c>" therefore gives the text
        // nodes "a>" and "b" before the tag, so neighbouring text nodes may have no tag between
        // them.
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
        // The name ends at whitespace, "/" or ">", so <a/> has the name "a". For an end tag the
        // name starts after the slash, which keeps start and end names directly comparable.
        while (j < n && !isWs(s[j].unicode()) && s[j].unicode() != '/' && s[j].unicode() != '>')
            ++j;
        // The name range is stored before the tag end is looked for, so an unterminated tag still
        // carries its name offsets although its kind becomes Error.
        t.nameStart = nameStart;
        t.nameEnd = j;
        bool empty = false;
        const int stop = scanTagEnd(s, n, nameStart, false, &empty);
        if (stop < 0) {
            unterminated(end ? "end_tag" : "start_tag");
            return t;
        }
        t.kind = end ? Token::EndTag : Token::StartTag;
        // An end tag is never reported as empty, even when written </a/>.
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
        // One character after "<![" is enough to choose a CDATA section; the rest of the keyword
        // is not compared. The end is the first "]]>", whatever the content looks like.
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
        // Quoted strings are stepped over whole, so brackets and ">" in an identifier or literal
        // do not affect the depth. A quote that never closes leaves the loop and makes the
        // document type unterminated.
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
            // A stray "]" must not take the depth below zero, or the final ">" would no longer be
            // met at depth 0 and the rest of the document would be swallowed.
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
                // The first letters of ATTLIST, ELEMENT, ENTITY and NOTATION. Such a declaration
                // is stepped over by scanTagEnd so that its own ">" is not mistaken for the end of
                // the document type.
                if (f == 'A' || f == 'E' || f == 'N') {
                    const int stop = scanTagEnd(s, n, i + 2, false, nullptr);
                    if (stop < 0)
                        break;
                    i = stop;
                    continue;
                }
                if (f == '-' && i + 3 < n && s[i + 3].unicode() == '-') {
                    // A comment inside the document type is skipped as one piece; an apostrophe or
                    // bracket in its text would otherwise open a string or change the depth.
                    const int j = findSeq(s, n, i + 4, "-->");
                    if (j < 0)
                        break;
                    i = j + 3;
                    continue;
                }
                if (sink)
                    sink->add(itemText("doctype_tag_syntax", {{"offset", XmlWriter::IntText(pos)}}));
                // An unknown "<!" item is reported at the offset of the document type, not of the
                // item itself. The token keeps its kind with a flag set, and scanning goes on
                // after the two characters, so the node can still end normally.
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

// Scans the attributes of a tag whose first name character is at from. Returns the
// offset where the scan stopped: the end of the last token (tag name or attribute).
int XmlParser::scanAttrs(const QChar *s, int n, int from, std::vector<AttrInfo> *attrs)
{
    // A small state machine: lastWasName says an "=" may now bind to the newest attribute,
    // expectValue that the next token is its value. For b = "1" the name sets the first, "=" swaps
    // it for the second, and the string clears both. The caller's vector is appended to, not
    // emptied.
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
            // A quoted value without a closing quote runs to n. valStart and valLen cover the text
            // between the quotes, while valTokStart and valTokEnd include them, so with b="xy" the
            // lengths are 2 and 4.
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
        // This test comes before the ones for "/" and "=", because an unquoted value may contain
        // both: in b=/x/y the value is "/x/y". With <a b=> the value is present but empty, and the
        // next round stops at ">".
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
        // "?" also stops the scan so that the end of a processing instruction is not taken for an
        // attribute. A slash outside a value ends the scan wherever it stands.
        if (c == '/' || c == '>' || c == '?')
            break;
        if (c == '=') {
            if (lastWasName) {
                attrs->back().hasEq = true;
                // An empty value range directly after "=" is recorded at once, so the place of the
                // value is known even when the tag ends before a value comes.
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
        // The first name is the tag name or the target of an instruction and is not stored.
        // Clearing lastWasName keeps an "=" after it from touching an attribute list that may
        // still be empty.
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

QString XmlParser::attrValueText(const QChar *s, const AttrInfo &a)
{
    // An attribute written without "=" counts as having its own name as value: in <input checked>
    // the result is "checked". The text is returned raw, with references not decoded.
    if (!a.hasEq)
        return QString(s + a.nameStart, a.nameLen);
    return QString(s + a.valStart, a.valLen);
}

// Entity lookup: exact spelling first, then without regard to ASCII case, where of two
// names that differ only in case the one with a capital wins.
bool XmlParser::lookupEntity(const QString &name, uint *codePoint)
{
    // Both tables are built once, on first use, and only read afterwards.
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
            // The result does not depend on the table order: a spelling with a capital overwrites
            // an earlier lower-case entry, and a lower-case one is only added when the key is
            // still free.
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

void XmlParser::appendCodePoint(QString *out, uint cp)
{
    // Values above 0xFFFF become a surrogate pair. 0x1F600 less 0x10000 is 0xF600; its upper ten
    // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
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
int XmlParser::decodeUtf8(const unsigned char *p, int n, int i, uint *value, bool *valid)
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
        // An interrupted sequence returns the bytes read before the break and leaves *value alone.
        // In E2 82 41 the break comes at k = 2, so 2 is returned and the caller reads 41 as a
        // letter of its own. As the count is never below 1, callers' loops always advance.
        if (i + k >= n || p[i + k] < 0x80 || p[i + k] == 0) {
            *valid = false;
            return k;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
        // 0xE9. The loop leaves k at cont + 1, the full length of the sequence.
        v = (v << 6) | (p[i + k] & 0x3F);
    }
    *value = v;
    return k;
}

// Decides whether ReadTextFile keeps zero bytes. CodePageOf gives the first of these numbers for
// names that start with "UTF-32".
bool XmlParser::isUtf32CodePage(int cp)
{
    return cp == 65005 || cp == 12000 || cp == 12001;
}

QString XmlParser::errnoText(int err)
{
    char buffer[256];
    // This is the GNU form of strerror_r, which returns the message and may leave the buffer
    // unused, so only the returned pointer may be read.
    const char *msg = strerror_r(err, buffer, sizeof buffer);
    QByteArray bytes(msg);
    bytes = bytes.left(100);
    // The message is cut to 100 bytes and to its first line, so it stays short inside a result
    // item.
    const int cut = bytes.indexOf('\r') >= 0 ? bytes.indexOf('\r') : bytes.indexOf('\n');
    if (cut >= 0)
        bytes.truncate(cut);
    if (bytes.indexOf('\n') >= 0)
        bytes.truncate(bytes.indexOf('\n'));
    return QString::fromLocal8Bit(bytes);
}

void XmlParser::fileError(QString *items, int err)
{
    // The cap is tested before appending, so items are added or dropped whole and the text stays a
    // run of complete items. The last one may carry it past 1000 characters.
    if (items->size() < 1000)
        items->append(itemText("file_error", {{"msg", errnoText(err)}, {"n", XmlWriter::IntText(err)}}));
}

void XmlParser::addFileItem(QString *items, const QString &item)
{
    if (items->size() < 1000)
        items->append(item);
}


bool XmlParser::isPathNameEnd(char16_t c)
{
    return c == ' ' || c == '/' || c == '=' || c == '[' || c == ']';
}

XmlParser::PathQuery XmlParser::readPath(const QString &path)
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
    // The kind is set to Nothing before parsing and changed only at the very end, so each early
    // return below rejects the path. An empty path has already left above with the query as
    // constructed.
    q.kind = PathQuery::Nothing;
    while (true) {
        if (i >= n)
            return q;  // empty step
        if (p[i] == QLatin1Char('@')) {
            const int j = readName(i + 1);
            // An attribute step needs a name, must be the last step and must follow an element
            // step: "a/@id" passes, "@id" and "a/@id/b" do not.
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
            // A predicate is a number without a leading zero, an attribute with or without a
            // value, or a child name. They are checked for form only and not stored. The shared
            // test for "]" afterwards rejects leftovers such as "[12a]".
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
                        // A quoted value may contain "]" or "/", which is why it is read to its
                        // matching quote; an unquoted one ends at the first "]".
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
        // After a slash the loop expects another step, so "a/" meets the end-of-text test at the
        // top and is rejected.
        ++i;
    }
    if (anywhere && steps > 1)
        return q;
    // Only a relative path gives a Name query, and it carries the name of the first step:
    // "item[2]/@id" yields "item". Paths that start with "/" or "//" are parsed and still end as
    // Nothing.
    if (absolute || anywhere)
        return q;
    q.kind = PathQuery::Name;
    q.name = firstName;
    return q;
}

QString XmlParser::DecodeRefs(const QString &text, int length)
{
    const int n = length < 0 ? text.size() : std::min(length, text.size());
    const QChar *s = text.constData();
    QString out;
    // A reference needs at least three characters and gives at most two units, so the result never
    // outgrows the input and this reservation is enough.
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() != '&') {
            out += c;
            continue;
        }
        int semi = -1;
        bool nonAscii = false;
        // The semicolon must lie within nine characters of the "&", which leaves eight for the
        // name, just enough for "#x10FFFF". The limit also keeps text with many bare ampersands
        // from being searched to its end each time.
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
            // Zero and values above 0x10FFFF are refused, so "&#0;" stays in the text as written.
            if (digits > 0 && v >= 1 && v <= 0x10FFFF) {
                cp = uint(v);
                ok = true;
            }
        } else if (!name.isEmpty()) {
            ok = lookupEntity(name, &cp);
        }
        if (!ok) {
            // Only the "&" is copied for an unknown reference; the loop then goes on with the next
            // character, so the rest comes out unchanged.
            out += c;
            continue;
        }
        appendCodePoint(&out, cp);
        // Continuing after the semicolon means the output is never decoded again: "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = semi;
    }
    return out;
}

QString XmlParser::DeclaredEncoding(const QString &text)
{
    const QChar *s = text.constData();
    const int n = text.size();
    int pos = 0;
    bool seenStart = false;
    while (pos < n) {
        const Token t = scanNode(s, n, pos, nullptr);
        // ReadTextFile passes only the head of a file, so a tag cut off at its end shows up as an
        // error node here and means that no encoding was declared.
        if (t.kind == Token::None || t.kind == Token::Error)
            return QString();
        // The XML declaration only counts at offset 0, which is also why offsets within the token
        // can index the text directly. When it has no encoding attribute the search ends instead
        // of looking for an HTML one.
        if (t.kind == XmlDocument::NodeProcessingInstruction && t.start == 0) {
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
                // A first element other than html ends the search at once, so ordinary XML is not
                // scanned further for meta tags.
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
                        // The pointer refers into attrs and stays valid because the vector is not
                        // changed after scanAttrs has filled it.
                        content = &a;
                    }
                }
                // The first content-type meta decides: without a content attribute or a charset in
                // it the answer is empty, and later metas are not looked at. Other metas are
                // passed over.
                if (contentType) {
                    if (!content)
                        return QString();
                    const QString v = attrValueText(s, *content);
                    // Splits the content value into words, with separators such as "/", ";" and
                    // "=" kept as words of their own. "text/html; charset=utf-8" becomes text, /,
                    // html, ;, charset, =, utf-8, and the word two after "charset" is returned.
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

int XmlParser::CodePageOf(const QString &name)
{
    // An empty name gives 0, which BytesToText replaces by the system code page; an unknown or
    // overlong name gives -1.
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
    // The name is folded before the lookup but the table keys are not, so new entries in the
    // encoding table must be spelled in folded form.
    return table.value(key, -1);
}

int XmlParser::Utf8ToUtf16(const char *bytes, int length, char16_t *buffer)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    // Conversion stops at the first zero byte even when length goes further.
    int n = 0;
    while (n < length && p[n] != 0)
        ++n;
    int count = 0;
    auto put = [&](char16_t u) {
        // With a null buffer only the units are counted, so a caller can measure first. No
        // terminator is written; the returned count is the only mark of the end.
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
        // A four-byte sequence can hold up to 0x1FFFFF, more than UTF-16 can express, so such
        // values become "?" just like broken sequences. E2 82 41 gives "?A".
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

bool XmlParser::Utf8Valid(const char *bytes, int length)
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

QString XmlParser::BytesToText(const QString &encoding, const QByteArray &bytes)
{
    int cp = CodePageOf(encoding);
    // An unknown encoding name is treated like an empty one and falls back to the system code page
    // further down.
    if (cp < 0)
        cp = 0;
    if (cp == 65005) {
        QString out;
        out.reserve(bytes.size() / 4 + 1);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.constData());
        // Values are read lowest byte first, and one to three bytes left over at the end are
        // dropped. The bytes 41 00 00 00 give "A".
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

bool XmlParser::ReadTextFile(const QByteArray &path, QString *text, QString *result, int *flags, QString *encoding)
{
    QString items;
    // The caller's other flag bits are kept; the byte-order-mark bits are cleared so that they
    // describe this file and not the one before.
    int fileFlags = (flags ? *flags : 0) & ~(XmlDocument::BomUtf16LE | XmlDocument::BomUtf8 | XmlDocument::BomUtf16BE);
    QString enc;
    bool ok = false;
    bool passedUsed = false;
    QString out;
    // Every exit goes through here, so results and flags are handed back on failure too. The
    // caller's encoding is left alone when it was the one used, and otherwise receives the name
    // found, which may be empty.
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
    // Zeroed so that the folder test below reads a defined value when fstat has failed.
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The error number is taken before close, which could overwrite errno.
        const int err = fd < 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (fd >= 0)
            ::close(fd);
        fileError(&items, err);
        return giveBack();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here on the stream owns the descriptor, so fclose releases both. Only when fdopen fails
    // must the descriptor be closed directly.
    FILE *f = ::fdopen(fd, "rb");
    if (!f) {
        fileError(&items, errno);
        ::close(fd);
        return giveBack();
    }
    auto fail = [&](int err) {
        // Some failures leave no error number, so 0 is reported as a general input/output error.
        // The number arrives as an argument and is thus safe from what fclose does to errno.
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
    // At 512 MiB a single-byte file gives at most 2^29 units, well inside a 32-bit int.
    if (size > off_t(512) * 1024 * 1024)
        return fail(EFBIG);  // offsets are 32-bit counts of 16-bit units
    if (size == 0) {
        addFileItem(&items, itemText("read", {{"encoding", QString()}, {"length", XmlWriter::IntText(0)}}));
        ok = true;
        if (std::fclose(f) != 0)
            fileError(&items, errno);
        return giveBack();
    }
    QByteArray all;
    all.resize(int(size));
    // Fewer bytes than the measured size without a stream error means the file shrank meanwhile;
    // it is refused instead of leaving part of the buffer unset.
    if (std::fread(all.data(), 1, size_t(size), f) != size_t(size))
        return fail(std::ferror(f) ? errno : EIO);
    // A declaration is only looked for in the first 1024 bytes, which is enough for one at the top
    // and avoids converting a large file twice.
    const int headLen = std::min(1024, all.size());
    const unsigned char *h = reinterpret_cast<const unsigned char *>(all.constData());
    int unit = 1;
    int skip = 0;
    if (headLen >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
        enc = QStringLiteral("UTF-8");
        fileFlags |= XmlDocument::BomUtf8;
        skip = 3;
    } else if (headLen >= 2 && h[0] == 0xFF && h[1] == 0xFE) {
        enc = QStringLiteral("UTF-16LE");
        fileFlags |= XmlDocument::BomUtf16LE;
        unit = 2;
        skip = 2;
    } else if (headLen >= 2 && h[0] == 0xFE && h[1] == 0xFF) {
        enc = QStringLiteral("UTF-16BE");
        fileFlags |= XmlDocument::BomUtf16BE;
        unit = 2;
        skip = 2;
    }
    if (skip) {
        addFileItem(&items, itemText("bom", {}));
    } else {
        // One unit per byte is enough room, since even a four-byte sequence gives only two units.
        std::vector<char16_t> head(size_t(headLen) + 1);
        const int units = Utf8ToUtf16(all.constData(), headLen, head.data());
        enc = DeclaredEncoding(QString::fromUtf16(head.data(), units));
        // A file that starts with "<" and declares nothing is taken as UTF-8, the XML default.
        // Other text keeps an empty name and goes to the detection below.
        if (enc.isEmpty() && h[0] == '<')
            enc = QStringLiteral("UTF-8");
    }
    // The caller's encoding beats a declaration and even a UTF-8 mark, but not a UTF-16 mark,
    // because there the mark also fixes the unit size and byte order.
    if (encoding && unit == 1 && !encoding->isEmpty()) {
        enc = *encoding;
        passedUsed = true;
    }
    const QByteArray body = all.mid(skip);
    if (unit == 2) {
        // An odd last byte is dropped. The reported length counts all units, including the zero
        // ones removed from the text.
        const int units = body.size() / 2;
        const unsigned char *b = reinterpret_cast<const unsigned char *>(body.constData());
        const bool big = fileFlags & XmlDocument::BomUtf16BE;
        out.reserve(units);
        int nulls = 0;
        for (int i = 0; i < units; ++i) {
            // Units are put together byte by byte, so the result does not depend on the byte order
            // of the machine. The bytes 00 41 give 0x41 in a big-endian file.
            const ushort u = big ? ushort((b[2 * i] << 8) | b[2 * i + 1]) : ushort(b[2 * i] | (b[2 * i + 1] << 8));
            if (u == 0)
                ++nulls;
            else
                out += QChar(u);
        }
        addFileItem(&items, itemText("read", {{"encoding", enc}, {"length", XmlWriter::IntText(units)}}));
        if (nulls)
            addFileItem(&items, itemText("nulls_removed", {{"count", XmlWriter::IntText(nulls)}}));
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
            // When the bytes are not valid UTF-8 the name stays empty, so BytesToText uses the
            // system code page and the caller gets the empty name back.
            if (Utf8Valid(bytes.constData(), bytes.size()))
                enc = QStringLiteral("UTF-8");
        }
        addFileItem(&items, itemText("read", {{"encoding", enc}, {"length", XmlWriter::IntText(body.size())}}));
        if (nulls)
            addFileItem(&items, itemText("nulls_removed", {{"count", XmlWriter::IntText(nulls)}}));
        if (detection)
            addFileItem(&items, itemText("utf8_detection", {}));
        out = BytesToText(enc, bytes);
        addFileItem(&items, itemText("converted_to", {{"encoding", QStringLiteral("UTF-16")}, {"length", XmlWriter::IntText(out.size())}}));
    }
    ok = true;
    // The text is already in memory, so an error on closing is noted in the items but does not
    // turn the read into a failure.
    if (std::fclose(f) != 0)
        fileError(&items, errno);
    return giveBack();
}
