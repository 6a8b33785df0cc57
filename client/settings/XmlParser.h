#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// The reading side of the XML class: the lenient scanner that reads one node or one run of
// attributes at a given offset of the document text, the syntax items it records, entity
// and path reading, and the decoding of files into UTF-16. All of it works on the text
// alone; the element records are the document's (XmlDocument).
class XmlParser
{
public:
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

    // Collects the items into a result text, up to a bound.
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

    // What a path argument asks for: everything, the elements of one name, or nothing.
    struct PathQuery
    {
        enum { Any, Name, Nothing } kind = Any;
        QString name;
    };

    static bool isWs(char16_t c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    // A character that may begin a start tag after "<".
    static bool isTagStart(char16_t c)
    {
        return (c >= 'A' && c <= 'Z') || c > 0x60 || c == '_' || c == ':';
    }
    static bool isAsciiLetter(char16_t c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    static char16_t foldAscii(char16_t c)
    {
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    }
    static bool equalsFolded(const QChar *s, int len, const char *ascii);

    // A result item: an empty element with the given attributes.
    static QString itemText(const char *name, std::initializer_list<std::pair<const char *, QString>> attrs);
    static int findSeq(const QChar *s, int n, int from, const char *seq);
    static int scanTagEnd(const QChar *s, int n, int i, bool stopAtLt, bool *emptyElem);
    static Token scanNode(const QChar *s, int n, int pos, ItemSink *sink);
    static int scanAttrs(const QChar *s, int n, int from, std::vector<AttrInfo> *attrs);
    static QString attrValueText(const QChar *s, const AttrInfo &a);
    static bool lookupEntity(const QString &name, uint *codePoint);
    static void appendCodePoint(QString *out, uint cp);
    static PathQuery readPath(const QString &path);
    static QString DecodeRefs(const QString &text, int length = -1);

    // Files and encodings, read side; the file items go to a result text.
    static void fileError(QString *items, int err);
    static void addFileItem(QString *items, const QString &item);
    static QString DeclaredEncoding(const QString &text);
    static int CodePageOf(const QString &name);
    static int Utf8ToUtf16(const char *bytes, int length, char16_t *buffer);
    static bool Utf8Valid(const char *bytes, int length);
    static QString BytesToText(const QString &encoding, const QByteArray &bytes);
    static bool ReadTextFile(const QByteArray &path, QString *text, QString *result = nullptr,
                             int *flags = nullptr, QString *encoding = nullptr);

private:
    static int decodeUtf8(const unsigned char *p, int n, int i, uint *value, bool *valid);
    static bool isUtf32CodePage(int cp);
    static QString errnoText(int err);
    static bool isPathNameEnd(char16_t c);
};
