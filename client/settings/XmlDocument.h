#pragma once

#include "XmlParser.h"
#include "XmlWriter.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The program's XML class. One object holds a whole document as one UTF-16 text plus an
// index of element records (where each element lies in the text and how it is linked to
// its parent and siblings) and a current position. The text is never turned into a tree
// of nodes: reading scans the text at the recorded place, editing replaces a stretch of
// the text and moves the recorded offsets behind it. Parsing is lenient; what went wrong
// is kept as a run of small items in the result text, which ErrorText turns into words.
//
// Every offset and length counts 16-bit code units of the document text, from 0. Scanning
// and file reading are XmlParser's, escaping and file writing XmlWriter's; the statics here
// pass on to them.
class XmlDocument
{
public:
    // Node kinds; bit values so that FindNode can take a set of them.
    enum NodeKind {
        NodeElement = 1,
        NodeText = 2,
        NodeWhitespace = 4,
        NodeCdata = 8,
        NodeProcessingInstruction = 16,
        NodeComment = 32,
        NodeDocumentType = 64,
        NodeLoneEndTag = 128,
        NodeError = 0x8000
    };

    // Flags of the editing operations and of EscapeChars.
    enum EditFlag {
        AsCdata = 1,
        NoLineEnd = 2,
        SpaceBeforeSlash = 4,
        KeepRefs = 8,
        Unended = 0x10,
        EscapeQuotes = 0x100,
        Before = 0x2000,
        AsChild = 0x4000
    };

    // Byte-order-mark kind of the file last loaded (document flags).
    enum DocFlag { BomUtf16LE = 1, BomUtf8 = 4, BomUtf16BE = 0x80 };

    // Element record. The start-tag and end-tag lengths and the depth are kept in full
    // words, so no tag length or depth can overflow into a neighbouring field.
    struct ElemRecord
    {
        int32_t start = 0;        // offset of the element's "<"
        int32_t length = 0;       // "<" to the end of the end tag (or of the start tag)
        int32_t startTagLen = 0;
        int32_t endTagLen = 0;    // 0 for an empty-element tag and for unended elements
        int32_t level = 0;        // top-level elements 0, their children 1, ...
        uint32_t state = 0;       // the StateBit values below
        int32_t parent = 0;
        int32_t firstChild = 0;
        int32_t next = 0;
        int32_t prev = 0;         // for the first child: the parent's last child
    };
    enum StateBit : uint32_t {
        Removed = 1u << 17,
        FirstChildBit = 1u << 19,
        UnendedBit = 1u << 20,
        NotWellFormed = 1u << 23
    };

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &other);
    XmlDocument &operator=(const XmlDocument &other);

    // --- Parsing and escaping ---
    bool SetDocText(const QString &text);   // a null QString frees the records
    bool WellFormed() const;
    QString ErrorText() const;
    static QString EscapeChars(const QString &text, int flags) { return XmlWriter::EscapeChars(text, flags); }
    static QString DecodeRefs(const QString &text, int length = -1) { return XmlParser::DecodeRefs(text, length); }
    static QString WrapCdata(const QString &text) { return XmlWriter::WrapCdata(text); }
    static bool NodeMarkup(int kind, const QString &text, QString *markup) { return XmlWriter::NodeMarkup(kind, text, markup); }
    static QString IntText(int value) { return XmlWriter::IntText(value); }

    // --- Navigation and reading ---
    bool FindElem(const QString &path = QString());
    bool FindChild(const QString &path = QString());
    bool EnterElem();
    bool LeaveElem();
    void SetPosition(int parent, int main, int child);
    int ParentIndex(int index) const;
    int FindNode(int kinds = 0);
    QString GetAttr(const QString &name) const;
    QString GetAttrName(int n) const;
    bool GetAttrAt(int n, QString *name, QString *value) const;
    QString GetElemText() const { return GetElemText(m_main); }
    QString GetElemText(int index) const;
    QString TagNameOf(int index) const;
    QString GetNodeName() const;
    QString ElemPathOf(int index) const;
    QString OuterTextOf(int index) const;
    QString InnerTextOf(int index) const;
    bool SavePosition(const QString &name, int map = 0);
    bool RestorePosition(const QString &name, int map = 0);
    bool ReserveMap(int buckets, int map);

    // --- Editing ---
    bool AppendElem(const QString &name, const QString &data = QString(), int flags = 0);
    bool AppendElem(const QString &name, int data, int flags = 0);
    bool InsertNode(int kind, const QString &text, int flags = 0);
    bool SetAttr(int index, const QString &name, const QString &value, int flags = 0);
    bool SetAttr(int index, const QString &name, int value, int flags = 0);
    bool SetAttr(const QString &name, const QString &value, int flags = 0) { return SetAttr(m_main, name, value, flags); }
    bool SetAttr(const QString &name, int value, int flags = 0) { return SetAttr(m_main, name, value, flags); }
    bool SetElemText(int index, const QString &text, int flags = 0);
    bool SetElemText(int index, int value);
    bool SetElemMarkup(const QString &markup);
    bool InsertMarkup(const QString &markup, int flags = 0);
    bool RemoveElem();
    bool RemoveChild();
    bool RemoveNode();

    // --- Files and encodings ---
    bool LoadFile(const QByteArray &path);
    bool SaveFile(const QByteArray &path);
    static bool ReadTextFile(const QByteArray &path, QString *text, QString *result = nullptr,
                             int *flags = nullptr, QString *encoding = nullptr)
    {
        return XmlParser::ReadTextFile(path, text, result, flags, encoding);
    }
    static bool WriteTextFile(const QByteArray &path, const QString &text, QString *result = nullptr,
                              int *flags = nullptr, QString *encoding = nullptr)
    {
        return XmlWriter::WriteTextFile(path, text, result, flags, encoding);
    }
    static QString DeclaredEncoding(const QString &text) { return XmlParser::DeclaredEncoding(text); }
    static int CodePageOf(const QString &name) { return XmlParser::CodePageOf(name); }
    static int Utf8ToUtf16(const char *bytes, int length, char16_t *buffer) { return XmlParser::Utf8ToUtf16(bytes, length, buffer); }
    static int Utf16ToUtf8(const char16_t *text, int length, char *buffer, int size)
    {
        return XmlWriter::Utf16ToUtf8(text, length, buffer, size);
    }
    static bool Utf8Valid(const char *bytes, int length) { return XmlParser::Utf8Valid(bytes, length); }
    // Conversions between an encoding name's bytes and UTF-16 as the files use them.
    static QString BytesToText(const QString &encoding, const QByteArray &bytes) { return XmlParser::BytesToText(encoding, bytes); }
    static QByteArray TextToBytes(const QString &encoding, const QString &text, bool *lost = nullptr)
    {
        return XmlWriter::TextToBytes(encoding, text, lost);
    }

    // --- State, for callers that look closer (and tests) ---
    const QString &DocText() const { return m_text; }
    const QString &ResultText() const { return m_result; }
    int DocFlags() const { return m_docFlags; }
    void SetDocFlags(int flags) { m_docFlags = flags & (BomUtf16LE | BomUtf8 | BomUtf16BE); }
    int ParentPos() const { return m_parent; }
    int MainPos() const { return m_main; }
    int ChildPos() const { return m_child; }
    int CurrentNodeKind() const { return m_nodeKind; }
    int NodeOffset() const { return m_nodeOffset; }
    int NodeLength() const { return m_nodeLength; }
    int RecordCount() const { return int(m_records.size()); }
    const ElemRecord *Record(int index) const;

private:
    struct PosSlot
    {
        QString name;
        int index = 0;
        int state = 0;   // 4 used, 8 last slot, 1 main, 2 child, neither: parent
    };
    struct PosMap
    {
        std::vector<std::vector<PosSlot>> buckets;
    };
    enum LinkMode { LinkAfter, LinkFirst, LinkLast };
    struct Placement
    {
        int start = 0;          // offset of the new node's first character
        LinkMode mode = LinkLast;
        int ref = 0;            // with LinkAfter: the element to link after
    };
    struct BuildResult
    {
        int count = 0;
        bool notWellFormed = false;
    };

    void parse();
    int newRecord();
    BuildResult build(const QChar *s, int n, int parentIdx);
    void makeUnended(int idx, int offset2, const QChar *s);
    void linkLast(int parentIdx, int idx);
    void linkAfter(int ref, int idx);
    void linkFirst(int parentIdx, int idx);
    void unlink(int idx);
    int lastChild(int parentIdx) const;
    void shiftSubtree(int idx, int d);
    void adjust(int firstShifted, int encloser, int d);
    void markSubtreeRemoved(int idx, bool includeSelf);
    void dropRemovedPositions();
    int skipWhitespaceToTag(int pos) const;
    // An empty document (never parsed) gets its root record, the one that encloses the text,
    // before the first node is added.
    void ensureRootRecord();
    // Removes element `e` and the whitespace up to the next tag; returns the sibling before
    // it (0 when it was the first child).
    int cutElement(int e);
    // The first element from `r` on along the sibling chain with the tag `name` (any tag
    // when `anyName`); 0 when there is none.
    int siblingNamed(int r, bool anyName, const QString &name) const;
    bool place(int parentIdx, int ref, bool useNode, const QString &markup, int flags, Placement *out);
    void linkByPlacement(const Placement &p, int parentIdx, int idx);
    void openEmpty(int idx, const QString &inner, bool lineEnds);
    int nodeFollowerFirst() const;
    bool isNonElementNode() const { return m_nodeKind != 0 && m_nodeKind != NodeElement; }
    int attrTarget(int *from, int *limit) const;
    int scanLimit(int index, bool pi) const;
    bool validRecord(int index) const;
    bool positionValid() const;
    ElemRecord &rec(int i) { return m_records[size_t(i)]; }
    const ElemRecord &rec(int i) const { return m_records[size_t(i)]; }
    void addResult(const QString &item);
    PosMap *mapAt(int map, int bucketsIfNew);
    void resetPosition();

    QString m_text;
    QString m_result;
    int m_parent = 0;
    int m_main = 0;
    int m_child = 0;
    int m_removedChain = 0;
    int m_nodeKind = 0;
    int m_nodeOffset = 0;
    int m_nodeLength = 0;
    int m_docFlags = 0;
    std::vector<PosMap> m_maps;
    std::vector<ElemRecord> m_records;
};
