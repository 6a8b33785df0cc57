/*
 * Keeps an XML document as one string plus a vector of element records holding offsets into it,
 * and edits the string in place. Parsing fills the records, which link to each other by index; 0
 * means the document record and also no element. A cursor of parent, main and child indexes, plus
 * a non-element node given by kind, offset and length, says where reading and editing take place.
 * An edit changes the text, shifts the offsets behind it, and links new records or flags old ones
 * as removed, so the other indexes stay the same until the next parse.
 */
#include "XmlDocument.h"
#include "XmlParser.h"
#include "XmlWriter.h"

#include <QStringList>

#include <algorithm>

namespace {

// Two characters long. place() adds a literal 2 for it when it works out where the new markup
// starts, so the two must change together.
const QString kLineEnd = QStringLiteral("\r\n");

using Token = XmlParser::Token;
using AttrInfo = XmlParser::AttrInfo;
using StringSink = XmlParser::StringSink;
using PathQuery = XmlParser::PathQuery;

} // namespace

// ---------------------------------------------------------------------------------------
// Construction

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
// Records name each other by index and not by pointer, so the links in a copied document lead to
// the copy's own records.
XmlDocument::XmlDocument(const XmlDocument &other) = default;
XmlDocument &XmlDocument::operator=(const XmlDocument &other) = default;

// Index 0 yields the document record, and a removed record is returned too, so the caller has to
// look at its state. The pointer goes stale as soon as the record vector grows or is parsed anew.
const XmlDocument::ElemRecord *XmlDocument::Record(int index) const
{
    if (index < 0 || index >= int(m_records.size()))
        return nullptr;
    return &m_records[size_t(index)];
}

// The position triple names live records (a caller may have set any numbers).
bool XmlDocument::positionValid() const
{
    // With no records at all (a new document, or one whose file could not be read) the cursor is
    // invalid, and so the navigation calls that test it fail. Index 0 passes because it stands for
    // no element, or for the document as parent.
    const int n = int(m_records.size());
    auto ok = [&](int i) { return i == 0 || (i > 0 && i < n && !(rec(i).state & Removed)); };
    return n > 0 && ok(m_parent) && ok(m_main) && ok(m_child);
}

// Stricter than positionValid(): index 0 is refused, because the document record has no tags of
// its own to read or change.
bool XmlDocument::validRecord(int index) const
{
    return index > 0 && index < int(m_records.size()) && !(rec(index).state & Removed);
}

void XmlDocument::addResult(const QString &item)
{
    // The length is tested before the append, so an item is added whole or not at all; at 999
    // characters one more item still goes in, and the text may end up longer than 1000.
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
    // Null text also gives back the memory held by the records, while empty text keeps the
    // capacity. Both then run parse(), which leaves just the document record.
    if (text.isNull()) {
        m_text = QString();
        m_records.clear();
        m_records.shrink_to_fit();
    } else {
        m_text = text;
    }
    // Cleared here and not in parse(), because LoadFile() puts the file reading items into the
    // result first and wants the parse items added behind them.
    m_result.clear();
    parse();
    return WellFormed();
}

// Wants exactly one top-level element and no error flag on the document record. The flag comes
// from the last full parse: the editing calls parse their markup under a temporary record, so an
// error there does not show here. The test for a single root does follow later edits.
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

// The push may move the whole vector, so a reference got from rec() before this call must not be
// used after it. Callers take the index first and fetch the reference afterwards.
int XmlDocument::newRecord()
{
    m_records.push_back(ElemRecord());
    return int(m_records.size()) - 1;
}

void XmlDocument::parse()
{
    // The cursor and the saved positions hold record indexes of the previous parse, which mean
    // nothing once the records are rebuilt.
    resetPosition();
    m_maps.clear();
    m_records.clear();
    m_records.reserve(size_t(m_text.size() / 64 + 8));
    m_records.push_back(ElemRecord());
    // Level -1 makes the top-level elements come out as level 0, since build() gives children the
    // level of their parent plus one.
    m_records[0].level = -1;
    m_removedChain = 0;
    const int n = m_text.size();
    // Empty text gets no message about a missing root, yet WellFormed() still reports false for it
    // because the document record has no child.
    if (n > 0) {
        build(m_text.constData(), n, 0);
        rec(0).length = n;
        if (rec(0).firstChild == 0)
            addResult(XmlParser::itemText("no_root_element", {}));
        else if (rec(rec(0).firstChild).next != 0)
            addResult(XmlParser::itemText("root_has_sibling", {}));
    }
    resetPosition();
}

// The first child's prev holds the last sibling instead of a previous one, which gives the last
// child without a walk along the chain. Returns 0 when there are no children.
int XmlDocument::lastChild(int parentIdx) const
{
    const int first = rec(parentIdx).firstChild;
    return first ? rec(first).prev : 0;
}

// Keeps the sibling chain in its special form: next ends in 0, but the first child's prev points
// to the last child. With children 4 and 7, adding 9 sets 7.next to 9, 9.prev to 7 and 4.prev to
// 9.
void XmlDocument::linkLast(int parentIdx, int idx)
{
    ElemRecord &p = rec(parentIdx);
    rec(idx).parent = parentIdx;
    rec(idx).next = 0;
    if (p.firstChild == 0) {
        p.firstChild = idx;
        rec(idx).state |= FirstChildBit;
        // An only child is its own last sibling, so prev points to itself. FirstChildBit is what
        // tells a reader not to take this prev for a real previous sibling.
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
        // The new first child takes over the pointer to the last sibling before the old first
        // child's prev is overwritten with a real previous sibling. In the other order the last
        // child would be lost.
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

// The parent is taken from ref, which must therefore be linked already. When ref was the last
// sibling, the first child's prev has to move on to the new element; this also holds when ref is
// itself the first child.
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

// Takes idx out of the sibling chain but keeps its parent and its children. The caller has to read
// next and prev beforehand if it still needs them, because both are zeroed here.
void XmlDocument::unlink(int idx)
{
    const int parentIdx = rec(idx).parent;
    ElemRecord &p = rec(parentIdx);
    const int nxt = rec(idx).next;
    if (rec(idx).state & FirstChildBit) {
        if (nxt) {
            // The next sibling becomes the first child and so inherits the pointer to the last
            // one. If it is now the only child, that pointer already leads to itself.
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

// Scans s from its start and hangs the elements found below parentIdx, using a stack of open start
// tags. Offsets in the new records are relative to s, so a caller that parses a fragment must
// shift them to where the fragment lands in m_text. Errors flag parentIdx and do not stop the
// scan.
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
    // Read once before the loop, so the level of the parent record must be set before build() is
    // called.
    const int baseLevel = rec(parentIdx).level + 1;
    auto markBad = [&]() {
        rec(parentIdx).state |= NotWellFormed;
        result.notWellFormed = true;
    };
    int pos = 0;
    while (true) {
        const Token t = XmlParser::scanNode(s, n, pos, &sink);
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
                // An empty-element tag is complete at once and does not go on the stack. Other
                // start tags get their length when the matching end tag turns up, or in
                // makeUnended().
                rec(idx).length = t.length;
                rec(idx).endTagLen = 0;
            } else {
                open.push_back({idx, t.nameStart, t.nameEnd - t.nameStart});
            }
        } else if (t.kind == Token::EndTag) {
            const int len = t.nameEnd - t.nameStart;
            // Looks for the matching start tag from the innermost open element outwards, comparing
            // the names character by character, so case matters.
            int k = int(open.size()) - 1;
            for (; k >= 0; --k) {
                const Open &o = open[size_t(k)];
                if (o.nameLen == len && std::equal(s + o.nameStart, s + o.nameStart + len, s + t.nameStart))
                    break;
            }
            if (k >= 0) {
                // The elements opened after the match have no end tag. With a, b and c open and an
                // end tag for a, first c and then b is closed as unended, then a gets its length.
                // Innermost first matters, because makeUnended() expects the element to be the
                // last child of its parent.
                for (int j = int(open.size()) - 1; j > k; --j) {
                    makeUnended(open[size_t(j)].idx, t.start + 1, s);
                    markBad();
                }
                ElemRecord &r = rec(open[size_t(k)].idx);
                r.length = t.start + t.length - r.start;
                r.endTagLen = t.length;
                open.resize(size_t(k));
            } else {
                // No open element has this name. The tag is reported and passed over; it gets no
                // record, and FindNode() can later show it as a lone end tag.
                sink.add(XmlParser::itemText("lone_end_tag", {{"tagname", QString(s + t.nameStart, len)},
                                                   {"offset", IntText(t.start)}}));
                markBad();
            }
        } else if (t.kind == Token::Error || t.syntaxError) {
            markBad();
        }
        pos = t.start + t.length;
    }
    // What is still open at the end of the text is unended too; the end of the text is reported as
    // the place where the end tag was expected.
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
        // Must be read before the first child's prev is overwritten below, as that is where the
        // last child is kept.
        const int last = rec(first).prev;
        for (int c = first; c; c = rec(c).next) {
            rec(c).parent = parentIdx;
            // The moved subtree is one level higher now.
            int d = c;
            // Walks the subtree depth first without recursion: down to the first child, else on to
            // the next sibling, climbing while there is none and stopping at c. Deep nesting thus
            // uses no call stack.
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
        // The moved children now end the parent's chain, so its first child must point to the last
        // of them. If idx is itself the first child, its own prev is the one set here.
        rec(rec(parentIdx).firstChild).prev = last;
    }
    // Cuts the tag name out of the text s directly. TagNameOf() would read m_text, which is a
    // different string while a fragment is being parsed.
    int nameEnd = r.start + 1;
    const int n = r.start + r.startTagLen;
    while (nameEnd < n && !XmlParser::isWs(s[nameEnd].unicode()) && s[nameEnd].unicode() != '/' && s[nameEnd].unicode() != '>')
        ++nameEnd;
    StringSink sink(&m_result);
    sink.add(XmlParser::itemText("unended_start_tag", {{"tagname", QString(s + r.start + 1, nameEnd - r.start - 1)},
                                            {"offset", IntText(r.start)},
                                            {"offset2", IntText(offset2)}}));
}

// The result is a run of XML elements, one per event, so it is read back with a second XmlDocument
// and this document stays untouched. Several top-level items are normal there, which is why the
// return value of SetDocText() is ignored.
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
        XmlParser::scanAttrs(s, n, items.rec(r).start + 1, &attrs);
        // Gives the decoded value of the first attribute with this name, or a null string, which
        // simply adds nothing to the message.
        auto attr = [&](const char *an) {
            for (const AttrInfo &a : attrs) {
                if (QStringView(s + a.nameStart, a.nameLen) == QLatin1String(an))
                    return DecodeRefs(XmlParser::attrValueText(s, a));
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
            // File messages are all kept, in order, while of the parse messages just the first is
            // shown. A read item with encoding UTF-8 and length 10 gives the words UTF-8 length
            // 10.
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
                // An unknown item adds no message and does not use up the place of the first parse
                // message.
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


// ---------------------------------------------------------------------------------------
// Navigation and reading

bool XmlDocument::FindElem(const QString &path)
{
    if (!positionValid())
        return false;
    const PathQuery q = XmlParser::readPath(path);
    if (q.kind == PathQuery::Nothing)
        return false;
    // Searches the siblings after the main element, or from the parent's first child when there is
    // none. Repeated calls therefore step through the matches, and a failed search leaves the
    // cursor where it was.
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
    // Without a main element one is looked for first. That move stays in effect even if the search
    // for a child then fails.
    if (m_main == 0 && !FindElem())
        return false;
    const PathQuery q = XmlParser::readPath(path);
    if (q.kind == PathQuery::Nothing)
        return false;
    const int r = siblingNamed(m_child ? rec(m_child).next : rec(m_main).firstChild, q.kind == PathQuery::Any, q.name);
    if (!r)
        return false;
    m_child = r;
    return true;
}

// Tests r itself first and then its followers; a start of 0 is an empty chain and gives 0. Names
// are read from the text for each record passed, so the cost grows with the number of siblings.
int XmlDocument::siblingNamed(int r, bool anyName, const QString &name) const
{
    for (; r; r = rec(r).next)
        if (anyName || TagNameOf(r) == name)
            return r;
    return 0;
}

// Moves the cursor one level down: main becomes parent and child becomes main. With no child
// chosen, main becomes 0, which puts the cursor before the first child, so the next FindElem()
// starts there.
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
    // The element just left becomes the child, so a following FindChild() goes on behind it. The
    // order of the three assignments matters, as each reads a value that the next one overwrites.
    m_child = m_main;
    m_main = m_parent;
    m_parent = rec(m_parent).parent;
    m_nodeKind = NodeElement;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

// The numbers are stored unchecked; the calls that use the cursor test them with positionValid().
// A non-element node that was current is dropped.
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

// Steps to the next node of one of the wanted kinds at the level of the cursor; kinds 0 accepts
// them all. Returns 0 at the end of the level and then leaves the cursor unchanged.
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
        // An empty-element or unended parent has no content of its own, so there is nothing to
        // step through.
        if (p.endTagLen == 0)
            return 0;
        pos = p.start + p.startTagLen;
    } else {
        pos = 0;
    }
    // The last element passed by the scan. It becomes m_main when a non-element node is found, so
    // that a later FindElem() goes on behind that node.
    int lastElem = m_main;
    // Offset of the parent's own end tag, or -1. For an 8 character element at offset 0 with a 4
    // character end tag it is 4. An end tag found there ends the level; one found elsewhere is a
    // lone end tag.
    const int parentEnd = m_parent && rec(m_parent).endTagLen ? rec(m_parent).start + rec(m_parent).length - rec(m_parent).endTagLen : -1;
    while (pos < n) {
        const Token t = XmlParser::scanNode(s, n, pos, nullptr);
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
            // The scanner sees tags while the records know the structure. The next record in the
            // chain has to start just where the tag does, otherwise the two do not belong
            // together.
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
            // An unwanted element is skipped whole, with its content, so the scan stays on this
            // level.
            pos = rec(elem).start + rec(elem).length;
            continue;
        } else {
            // For the remaining tokens the kind values double as node kinds and need no mapping.
            // GetElemText() relies on the same when it compares token kinds with NodeText and
            // NodeCdata.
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
    // A processing instruction has two characters at either end. For one of 5 characters at offset
    // 0 the scan runs from 2 to 3; the max keeps the limit from falling before the start when the
    // node is too short.
    if (pi)
        return std::max(m_nodeOffset + 2, std::min(m_text.size(), m_nodeOffset + m_nodeLength - 2));
    const ElemRecord &r = rec(index);
    int limit = std::min(m_text.size(), r.start + r.startTagLen - 1);
    // An empty-element tag of 4 characters at offset 0 gives 3 first and then 2, so the slash is
    // left out. In an unended start tag a slash there does not close the element, so it stays
    // within the range.
    if (r.endTagLen == 0 && !(r.state & UnendedBit) && limit > r.start + 1 && m_text.at(limit - 1) == QLatin1Char('/'))
        --limit;
    return std::max(r.start + 1, limit);
}

// Tells which part of the text the attribute calls work on. The result 0 is a success and means a
// processing instruction, so callers must test for a negative value and not for 0.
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

// The first attribute with the name wins. A missing attribute, like a cursor with no attributes to
// read, gives a null string.
QString XmlDocument::GetAttr(const QString &name) const
{
    int from = 0, limit = 0;
    if (attrTarget(&from, &limit) < 0)
        return QString();
    std::vector<AttrInfo> attrs;
    const QChar *s = m_text.constData();
    XmlParser::scanAttrs(s, limit, from, &attrs);
    for (const AttrInfo &a : attrs) {
        if (QStringView(s + a.nameStart, a.nameLen) == name)
            return DecodeRefs(XmlParser::attrValueText(s, a));
    }
    return QString();
}

QString XmlDocument::GetAttrName(int n) const
{
    QString name;
    GetAttrAt(n, &name, nullptr);
    return name;
}

// Counts from 0 in the order of the text. Either out pointer may be null, as GetAttrName() does
// for the value, and both targets stay untouched when the result is false.
bool XmlDocument::GetAttrAt(int n, QString *name, QString *value) const
{
    int from = 0, limit = 0;
    if (n < 0 || attrTarget(&from, &limit) < 0)
        return false;
    std::vector<AttrInfo> attrs;
    const QChar *s = m_text.constData();
    XmlParser::scanAttrs(s, limit, from, &attrs);
    if (n >= int(attrs.size()))
        return false;
    const AttrInfo &a = attrs[size_t(n)];
    if (name)
        *name = QString(s + a.nameStart, a.nameLen);
    if (value)
        *value = DecodeRefs(XmlParser::attrValueText(s, a));
    return true;
}

// For a non-element node gives the text between its delimiters; for an element the joined text and
// CDATA content. An element that has child elements gives a null string, so mixed content is not
// flattened.
QString XmlDocument::GetElemText(int index) const
{
    const QChar *s = m_text.constData();
    const int n = m_text.size();
    if (index == m_main && isNonElementNode()) {
        const int o = m_nodeOffset;
        const int l = m_nodeLength;
        auto inner = [&](int open, int close) {
            // A node too short to hold both delimiters is returned whole, which avoids a negative
            // length.
            if (l < open + close)
                return QString(s + o, l);
            return QString(s + o + open, l - open - close);
        };
        switch (m_nodeKind) {
        case NodeText:
            return DecodeRefs(QString(s + o, l));
        case NodeCdata:
            // The opening delimiter of a CDATA section has 9 characters and the closing one 3.
            // CDATA content is returned as it stands, without decoding references.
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
    // Without a left angle bracket the content is plain text, so the scan for CDATA sections and
    // comments can be left out.
    if (!content.contains(QLatin1Char('<')))
        return DecodeRefs(content);
    QString out;
    int pos = 0;
    const QChar *c = content.constData();
    const int cn = content.size();
    while (pos < cn) {
        const Token t = XmlParser::scanNode(c, cn, pos, nullptr);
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

// Reads the name from m_text, as it is not stored in the record. The record's start must therefore
// fit the text: between a text change and the matching adjust(), names of shifted elements would
// come out wrong.
QString XmlDocument::TagNameOf(int index) const
{
    if (index <= 0 || index >= int(m_records.size()))
        return QString();
    const QChar *s = m_text.constData();
    const int n = m_text.size();
    int i = rec(index).start + 1;
    while (i < n && XmlParser::isWs(s[i].unicode()))
        ++i;
    int j = i;
    while (j < n) {
        const char16_t c = s[j].unicode();
        if (XmlParser::isWs(c) || c == '!' || c == '"' || c == '\'' || c == '/' || c == ';' || c == '<' || c == '='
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
    // Returns the bounds of the next word, skipping whitespace before it. The scan ends with the
    // node, so a broken node cannot draw in the text behind it.
    auto wordAt = [&](int i) {
        while (i < end && XmlParser::isWs(s[i].unicode()))
            ++i;
        int j = i;
        while (j < end && !XmlParser::isWs(s[j].unicode()) && s[j].unicode() != '>' && s[j].unicode() != '?'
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
        // The first word is the DOCTYPE keyword itself, so the name is the second one.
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
        // Counts the earlier siblings of the same name. The number is written from 2 on: with
        // children a, b, a below r, the paths are /r/a, /r/b and /r/a[2].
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
    // Takes in the whitespace up to the next tag, the same stretch that cutElement() removes
    // together with the element.
    const int end = skipWhitespaceToTag(r.start + r.length);
    return m_text.mid(r.start, end - r.start);
}

QString XmlDocument::InnerTextOf(int index) const
{
    if (!validRecord(index))
        return QString();
    const ElemRecord &r = rec(index);
    // An empty-element or unended element gives a null string here; otherwise the markup between
    // its tags is returned without decoding.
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
    // Creates the maps below the wanted one as well, with the same number of buckets. The pointer
    // is into m_maps and holds until that vector grows again.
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
    // Adds up the character codes and takes the remainder. The name ab gives 97 + 98 = 195, which
    // in 7 buckets is bucket 6. count must not be 0.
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
    // Stores the deepest index that is set along with which part of the cursor it was;
    // RestorePosition() finds the others through the parent links. Bit 1 marks a main element, 2 a
    // child, 4 a slot in use and 8 the last slot of the bucket.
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
    // The whole bucket is searched for the name before a free slot is taken. This way saving under
    // a known name replaces the old position and makes no second entry.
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
    // The last-slot mark moves to the new end. A full bucket of 2 slots grows to 2 * 1 + 12 = 14,
    // the new entry goes to slot 2 and the mark to slot 13.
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
        // The index is checked before rec() is used with it, and the cursor has not been changed
        // yet at this point.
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
        // A position is restored as an element position; a non-element node that was current when
        // it was saved is not kept.
        m_nodeKind = m_main ? NodeElement : 0;
        m_nodeOffset = m_nodeLength = 0;
        return true;
    }
    return false;
}

// Works for a map that does not exist yet, since changing the number of buckets would put the
// stored names in the wrong ones. Reserving map 2 first also creates maps 0 and 1 with the same
// count.
bool XmlDocument::ReserveMap(int buckets, int map)
{
    if (map < 0 || buckets < 1 || map < int(m_maps.size()))
        return false;
    mapAt(map, buckets);
    return true;
}

// Must run after the records have been flagged, as it goes by the Removed bit. Positions at index
// 0 are kept, the remaining entries move to the front of their bucket, and the last-slot mark is
// set anew.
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
    // Whitespace counts as belonging to the place before it if a tag or the end of the text
    // follows. When other text follows, it is part of that text and pos comes back unchanged.
    while (j < n && XmlParser::isWs(m_text.at(j).unicode()))
        ++j;
    if (j >= n || m_text.at(j).unicode() == '<')
        return j;
    return pos;
}

// Moves just the start offsets; lengths do not change when an element moves as a whole. Siblings
// of idx are left alone.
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
    // Does not read the text, so it may run before or after the string is changed. It leaves tag
    // lengths alone, so a caller that alters a start or end tag updates those itself.
    if (d == 0)
        return;
    for (int r = firstShifted; r; r = rec(r).next)
        shiftSubtree(r, d);
    int a = encloser;
    while (true) {
        rec(a).length += d;
        if (a == 0)
            break;
        // What follows an enclosing element moves along with its new end. For 5 characters added
        // inside a, which is followed by c, a grows by 5, c starts 5 later and the document record
        // grows by 5.
        for (int r = rec(a).next; r; r = rec(r).next)
            shiftSubtree(r, d);
        a = rec(a).parent;
    }
}

// Records are flagged and not erased, because erasing would shift the indexes used by links,
// cursor and saved positions. The children are reached through firstChild, so this has to run
// before that link is cleared.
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
    // Fetched before the text changes, since the name is read from the start tag.
    const QString name = TagNameOf(idx);
    // The text starts with the bracket that ends the start tag and leaves out the one that ends
    // the end tag, because the old closing bracket stays behind it and takes that part.
    const QString ins = QLatin1Char('>') + (lineEnds ? kLineEnd : QString()) + inner
        + (lineEnds ? kLineEnd : QString()) + QStringLiteral("</") + name;
    const int slash = r.start + r.startTagLen - 2;
    const bool replaceSlash = !(r.state & UnendedBit) && slash > r.start && m_text.at(slash) == QLatin1Char('/');
    const int pos = replaceSlash ? slash : r.start + r.startTagLen - 1;
    m_text.replace(pos, replaceSlash ? 1 : 0, ins);
    // For an empty element a of 4 characters that gets the text x, 5 characters replace the slash:
    // d is 4, the new length 8, the start tag 3 and the end tag 4.
    const int d = ins.size() - (replaceSlash ? 1 : 0);
    rec(idx).startTagLen -= replaceSlash ? 1 : 0;
    rec(idx).endTagLen = name.size() + 3;
    rec(idx).state &= ~UnendedBit;
    adjust(0, idx, d);
}

// The first element behind the current non-element node, whose preceding element is held in
// m_main. It is where shifting has to begin when that node changes its length.
int XmlDocument::nodeFollowerFirst() const
{
    return m_main ? rec(m_main).next : rec(m_parent).firstChild;
}

// Puts the markup into the text and adjusts the existing records, but creates none. The start
// offset and the link mode go to out; callers add the record afterwards and link it with
// linkByPlacement(), so adjust() does not shift the new element.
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
            // The prev of a first child is the last sibling, so FirstChildBit decides whether
            // there really is an element before ref to link behind.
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
        // A parent without an end tag must be opened first. openEmpty() changes the text and the
        // offsets itself, hence the early return.
        if (p.endTagLen == 0) {
            const bool unended = p.state & UnendedBit;
            const int slashPos = p.start + p.startTagLen - 2;
            const bool replaceSlash = !unended && slashPos > p.start && m_text.at(slashPos) == QLatin1Char('/');
            const int at = replaceSlash ? slashPos : p.start + p.startTagLen - 1;
            // Behind the bracket written at this spot and the line end, if there is one. For an
            // empty parent of 4 characters at offset 0 the slash is at 2 and the new element
            // starts at 3 + 2 = 5.
            out->start = at + 1 + (lineEnd ? 2 : 0);
            openEmpty(parentIdx, markup, lineEnd);
            return true;
        }
        const int contentStart = p.start + p.startTagLen;
        const int contentEnd = p.start + p.length - p.endTagLen;
        pos = (flags & Before) ? contentStart : contentEnd;
        firstShifted = (flags & Before) ? p.firstChild : 0;
        // An element with tags but no content gets a line end in front as well, so the child
        // stands on a line of its own. The start moves 2 further and the shift grows by 2.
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

// Allows building a document from nothing: a new document, or one whose loading failed, has no
// records, and positionValid() would refuse the edit.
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
    // Empty data gives a tag without an end tag, otherwise both tags are written. For name a and
    // text x the markup has 8 characters, with a start tag of 3 and an end tag of 4.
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
    // As a child the element goes next to the current child within main, else next to main within
    // the parent. The new element becomes the current one, so repeated calls without the Before
    // flag keep their order.
    const bool asChild = flags & AsChild;
    const int parentIdx = asChild ? m_main : m_parent;
    const int ref = asChild ? m_child : m_main;
    Placement p;
    place(parentIdx, ref, !asChild && isNonElementNode(), markup, flags, &p);
    // Created after place(), which holds references to records while it works and must find the
    // old structure.
    const int idx = newRecord();
    ElemRecord &r = rec(idx);
    r.start = p.start;
    // Without the line end added by place(), which lies between the elements and belongs to
    // neither.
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
        // These kinds are written exactly as given. A line end beside text or CDATA would become
        // part of the character data.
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
    // For an element the index has to be live and no other node may be current. For a processing
    // instruction the index must equal m_main, which may be 0.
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
    // Quotes are escaped whatever the flags say, because the value is written between double
    // quotes below.
    const QString escaped = EscapeChars(value, flags | EscapeQuotes);
    std::vector<AttrInfo> attrs;
    const int stop = XmlParser::scanAttrs(m_text.constData(), limit, from, &attrs);
    const QChar *s = m_text.constData();
    // A new attribute goes where the scan stopped, which is still inside the tag thanks to
    // scanLimit().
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
        // A processing instruction has no record; its length is in the cursor and the elements
        // behind it move. In the element case below the start tag grows, so the children move as
        // well.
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
        // The delimiters are built anew around the text, and the node keeps its kind and its
        // start.
        QString markup;
        if (!NodeMarkup(m_nodeKind, text, &markup))
            return false;
        m_text.replace(m_nodeOffset, m_nodeLength, markup);
        const int d = markup.size() - m_nodeLength;
        m_nodeLength = markup.size();
        adjust(nodeFollowerFirst(), m_parent, d);
        return true;
    }
    // Elements with child elements are refused, since replacing the content would leave their
    // records without text. SetElemMarkup() is the call that replaces children too.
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
    // Nothing inside the element has a record, so no child is shifted; the element and its
    // enclosing ones grow and what follows them moves.
    adjust(0, index, content.size() - oldLen);
    return true;
}

bool XmlDocument::SetElemText(int index, int value)
{
    return SetElemText(index, IntText(value), 0);
}

// Replaces the whole content of the main element. Markup with errors is still written; the result
// just says whether it parsed without errors.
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
    // The temporary record stands in for the element while the markup is parsed, so it needs the
    // same level for the new children to come out one deeper.
    rec(temp).level = rec(e).level;
    const BuildResult built = build(markup.constData(), markup.size(), temp);
    const bool wellFormed = !(rec(temp).state & NotWellFormed);
    int contentStart;
    if (rec(e).endTagLen == 0) {
        const ElemRecord &r = rec(e);
        const int slashPos = r.start + r.startTagLen - 2;
        const bool replaceSlash = !(r.state & UnendedBit) && slashPos > r.start && m_text.at(slashPos) == QLatin1Char('/');
        // The offset just behind the start tag as it will be after openEmpty(), worked out before
        // the text changes. An empty element of 4 characters at offset 0 gives 3.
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
        // The children were parsed with offsets counted from the start of the markup; adding the
        // content start makes them offsets in m_text.
        shiftSubtree(c, contentStart);
        rec(c).parent = e;
    }
    rec(e).firstChild = first;
    rec(temp).firstChild = 0;
    // The temporary record stays in the vector, as taking it out is not possible without
    // renumbering. Flagged as removed and without children, it can no longer be used as a
    // position.
    rec(temp).state |= Removed;
    (void)built;
    m_child = 0;
    m_nodeKind = NodeElement;
    m_nodeOffset = m_nodeLength = 0;
    return wellFormed;
}

// Inserts the markup next to main, or as a child next to the current child. The return value is
// true for exactly one element without errors; several elements, or faulty markup, are inserted as
// well but give false.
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
    // Text before the first and after the last element is cut off. If the first element starts at
    // 6 in the markup, shift begins at -6, and with an insertion at 20 becomes 14, so the element
    // ends up at 20.
    if (wellFormed && count >= 1) {
        const int last = rec(first).prev;
        const int s0 = rec(first).start;
        const int s1 = rec(last).start + rec(last).length;
        ins = markup.mid(s0, s1 - s0);
        shift = -s0;
    } else {
        // Faulty markup, or markup without elements, goes in unchanged and without an added line
        // end, so the parsed offsets need no correction for a cut.
        ins = markup;
        flags |= NoLineEnd;
        shift = 0;
    }
    Placement p;
    place(parentIdx, ref, !asChild && isNonElementNode(), ins, flags, &p);
    shift += p.start;
    // Move the parsed elements into place, linked in order after the reference.
    std::vector<int> tops;
    // The list is made before linking, because linkByPlacement() rewrites next and the walk along
    // the chain would break off.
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
        // The first element goes where place() decided, and the following ones each behind their
        // predecessor, which keeps the order of the markup.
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
    // The cursor goes to the element before the removed one, or to 0 if it was the first. A
    // following FindElem() then goes on with what came after it.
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
    // A copy, not a reference: unlink() clears the links and the first-child bit that the lines
    // below rely on.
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

// Removes exactly the node's own characters; unlike RemoveElem() it leaves the whitespace behind
// it in place. The cursor then goes to the node before, whatever its kind.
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
    // The stretch between the element before, or else the parent's start tag, and the removed node
    // can hold just non-element nodes. They have no records, so it is scanned again.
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
        const Token t = XmlParser::scanNode(s, m_text.size(), pos, nullptr);
        if (t.kind == Token::None || t.kind == Token::StartTag)
            break;
        // Each pass overwrites the last find, so the node nearest to the removed one remains. If a
        // text of 1 character at 7 stands before a comment removed at 8, the cursor ends on that
        // text.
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

bool XmlDocument::LoadFile(const QByteArray &path)
{
    QString text;
    QString items;
    int flags = m_docFlags;
    const bool read = ReadTextFile(path, &text, &items, &flags, nullptr);
    // Set before parse() so that the messages about reading come first and the parse messages
    // follow.
    m_result = items;
    if (!read) {
        // A failed read leaves an empty document without records, not the previous content. The
        // document flags keep their old value.
        m_text.clear();
        m_records.clear();
        m_maps.clear();
        resetPosition();
        return false;
    }
    // Just the byte order mark bits are kept, and SaveFile() passes them on when writing.
    m_docFlags = flags & (BomUtf16LE | BomUtf8 | BomUtf16BE);
    m_text = text;
    parse();
    return WellFormed();
}

bool XmlDocument::SaveFile(const QByteArray &path)
{
    QString items;
    // A local copy, so that changes made to the flags while writing do not reach the document.
    int flags = m_docFlags;
    const bool written = WriteTextFile(path, m_text, &items, &flags, nullptr);
    m_result = items;
    return written;
}
