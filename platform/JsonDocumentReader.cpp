#include "JsonDocumentReader.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Qt's parser refuses deeper documents.
constexpr int NestingLimit = 1024;

// One UTF-8 sequence as Qt's parser reads it: the shortest form, no surrogates, nothing past
// U+10FFFF; non-characters are accepted. `b` is the first byte, `src` the next; false for
// anything else, a cut sequence included.
bool decodeUtf8(uchar b, const uchar *&src, const uchar *end, uint *out)
{
    if (b < 0x80) {
        *out = b;
        return true;
    }
    int needed;
    uint least;
    uint uc;
    if (b <= 0xC1) {
        return false;
    } else if (b < 0xE0) {
        needed = 2;
        least = 0x80;
        uc = b & 0x1F;
    } else if (b < 0xF0) {
        needed = 3;
        least = 0x800;
        uc = b & 0x0F;
    } else if (b < 0xF5) {
        needed = 4;
        least = 0x10000;
        uc = b & 0x07;
    } else {
        return false;
    }
    if (end - src < needed - 1)
        return false;
    for (int i = 0; i < needed - 1; ++i) {
        if ((src[i] & 0xC0) != 0x80)
            return false;
        uc = (uc << 6) | (src[i] & 0x3F);
    }
    if (uc < least || (uc >= 0xD800 && uc <= 0xDFFF) || uc > 0x10FFFF)
        return false;
    src += needed - 1;
    *out = uc;
    return true;
}

// A member's key as Qt stores it: the bytes of a string without escapes (UTF-8), or the
// UTF-16 text of one with escapes.
struct Key
{
    bool utf16 = false;
    QByteArray utf8;
    QString text;
    int member = 0;
};

// Code point order of a UTF-8 key against a UTF-16 one, a lone surrogate reading as U+FFFD.
int compareUtf8(const QByteArray &utf8, const QString &utf16)
{
    const auto *src1 = reinterpret_cast<const uchar *>(utf8.constData());
    const uchar *end1 = src1 + utf8.size();
    const QChar *src2 = utf16.constData();
    const QChar *end2 = src2 + utf16.size();
    while (src1 < end1 && src2 < end2) {
        const uchar b = *src1++;
        uint uc1 = 0;
        if (!decodeUtf8(b, src1, end1, &uc1))
            uc1 = QChar::ReplacementCharacter;
        const QChar cur = *src2++;
        uint uc2 = cur.unicode();
        if (cur.isSurrogate()) {
            if (cur.isHighSurrogate() && src2 != end2 && src2->isLowSurrogate())
                uc2 = QChar::surrogateToUcs4(cur, *src2++);
            else
                uc2 = QChar::ReplacementCharacter;
        }
        if (uc1 != uc2)
            return int(uc1) - int(uc2);
    }
    return int(end1 > src1) - int(src2 < end2);
}

// The order in which Qt sorts an object's keys.
int compareKeys(const Key &a, const Key &b)
{
    if (a.utf16) {
        if (b.utf16)
            return QtPrivate::compareStrings(QStringView(a.text), QStringView(b.text));
        return -compareUtf8(b.utf8, a.text);
    }
    if (b.utf16)
        return compareUtf8(a.utf8, b.text);
    return QtPrivate::compareStrings(QLatin1String(a.utf8.constData(), a.utf8.size()),
                                     QLatin1String(b.utf8.constData(), b.utf8.size()));
}

struct Member
{
    Key key;
    int valueStart = 0;
    int valueEnd = 0;
    bool container = false;
};

// Walks the text step for step as Qt 5.15's JSON parser does, so that it stops where that
// parser stops, and notes the values of the objects it closes that the parser would drop
// without freeing.
class Walk
{
public:
    explicit Walk(const QByteArray &text)
        : m_head(text.constData()), m_json(m_head), m_end(m_head + text.size())
    {
    }

    void run()
    {
        eatBom();
        const char token = nextToken();
        if (token == '[')
            parseArray();
        else if (token == '{')
            parseObject();
    }

    // Start and end of each object or array value to overwrite, nested ones included.
    QVector<std::pair<int, int>> dropped;
    // Offset of the first key with a raw NUL byte, -1 when none. Qt compares such keys only
    // up to the NUL, so it cannot keep the object's keys in order: lookups in that object
    // miss keys it holds, and a repeated key may stay twice.
    int unorderedKeyAt = -1;

private:
    int offset() const { return int(m_json - m_head); }

    void eatBom()
    {
        if (m_end - m_json > 3 && uchar(m_json[0]) == 0xEF && uchar(m_json[1]) == 0xBB && uchar(m_json[2]) == 0xBF)
            m_json += 3;
    }

    bool eatSpace()
    {
        while (m_json < m_end) {
            if (*m_json > ' ')
                break;
            if (*m_json != ' ' && *m_json != '\t' && *m_json != '\n' && *m_json != '\r')
                break;
            ++m_json;
        }
        return m_json < m_end;
    }

    char nextToken()
    {
        if (!eatSpace())
            return 0;
        const char token = *m_json++;
        switch (token) {
        case '[':
        case '{':
        case ':':
        case ',':
        case ']':
        case '}':
        case '"':
            return token;
        default:
            return 0;
        }
    }

    bool parseObject()
    {
        if (++m_nesting > NestingLimit)
            return false;
        QVector<Member> members;
        char token = nextToken();
        while (token == '"') {
            Member m;
            m.key.member = members.size();
            if (!parseMember(&m))
                return false;
            members.append(std::move(m));
            token = nextToken();
            if (token != ',')
                break;
            token = nextToken();
            if (token == '}')
                return false;
        }
        if (token != '}')
            return false;
        --m_nesting;
        noteDropped(members);
        return true;
    }

    // The members Qt drops are found as Qt finds them: the same sort of the keys, then the
    // same removal of the equal ones from the back, which keeps one of each.
    void noteDropped(QVector<Member> &members)
    {
        if (members.size() < 2 || std::none_of(members.cbegin(), members.cend(), [](const Member &m) { return m.container; }))
            return;
        QVector<Key> keys;
        keys.reserve(members.size());
        for (const Member &m : qAsConst(members))
            keys.append(m.key);
        std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return compareKeys(a, b) < 0; });
        const auto kept = std::unique(keys.rbegin(), keys.rend(), [](const Key &a, const Key &b) {
                              return compareKeys(a, b) == 0;
                          }).base();
        QVector<bool> keeps(members.size(), false);
        for (auto it = kept; it != keys.end(); ++it)
            keeps[it->member] = true;
        for (const Member &m : qAsConst(members))
            if (m.container && !keeps[m.key.member])
                dropped.append({m.valueStart, m.valueEnd});
    }

    bool parseMember(Member *m)
    {
        const int keyAt = offset();
        if (!parseString(&m->key))
            return false;
        if (!m->key.utf16 && m->key.utf8.contains('\0')) {
            unorderedKeyAt = keyAt;
            return false;
        }
        if (nextToken() != ':')
            return false;
        if (!eatSpace())
            return false;
        m->valueStart = offset();
        m->container = *m_json == '{' || *m_json == '[';
        if (!parseValue())
            return false;
        m->valueEnd = offset();
        return true;
    }

    bool parseArray()
    {
        if (++m_nesting > NestingLimit)
            return false;
        if (!eatSpace())
            return false;
        if (*m_json == ']') {
            nextToken();
        } else {
            while (true) {
                if (!eatSpace())
                    return false;
                if (!parseValue())
                    return false;
                const char token = nextToken();
                if (token == ']')
                    break;
                if (token != ',')
                    return false;
            }
        }
        --m_nesting;
        return true;
    }

    bool literal(const char *rest, int needed)
    {
        if (m_end - m_json < needed)
            return false;
        for (; *rest; ++rest)
            if (*m_json++ != *rest)
                return false;
        return true;
    }

    bool parseValue()
    {
        switch (*m_json++) {
        case 'n':
            return literal("ull", 4);
        case 't':
            return literal("rue", 4);
        case 'f':
            return literal("alse", 5);
        case '"':
            return parseString(nullptr);
        case '[':
            return parseArray();
        case '{':
            return parseObject();
        case ',':
        case '}':
        case ']':
            return false;
        default:
            --m_json;
            return parseNumber();
        }
    }

    bool parseNumber()
    {
        const char *start = m_json;
        bool isInt = true;
        if (m_json < m_end && *m_json == '-')
            ++m_json;
        if (m_json < m_end && *m_json == '0') {
            ++m_json;
        } else {
            while (m_json < m_end && *m_json >= '0' && *m_json <= '9')
                ++m_json;
        }
        if (m_json < m_end && *m_json == '.') {
            isInt = false;
            ++m_json;
            while (m_json < m_end && *m_json >= '0' && *m_json <= '9')
                ++m_json;
        }
        if (m_json < m_end && (*m_json == 'e' || *m_json == 'E')) {
            isInt = false;
            ++m_json;
            if (m_json < m_end && (*m_json == '-' || *m_json == '+'))
                ++m_json;
            while (m_json < m_end && *m_json >= '0' && *m_json <= '9')
                ++m_json;
        }
        if (m_json >= m_end)
            return false;
        // The same conversions as Qt's, so the same numbers are refused.
        const QByteArray number = QByteArray::fromRawData(start, int(m_json - start));
        bool ok = false;
        if (isInt) {
            number.toLongLong(&ok);
            if (ok)
                return true;
        }
        number.toDouble(&ok);
        return ok;
    }

    static bool addHexDigit(char digit, uint *result)
    {
        *result <<= 4;
        if (digit >= '0' && digit <= '9')
            *result |= uint(digit - '0');
        else if (digit >= 'a' && digit <= 'f')
            *result |= uint(digit - 'a') + 10;
        else if (digit >= 'A' && digit <= 'F')
            *result |= uint(digit - 'A') + 10;
        else
            return false;
        return true;
    }

    // An unknown escape stands for the character after the backslash, as in Qt.
    bool scanEscape(uint *ch)
    {
        ++m_json;
        if (m_json >= m_end)
            return false;
        const uint escaped = uint(*m_json++);
        switch (escaped) {
        case '"':
            *ch = '"';
            break;
        case '\\':
            *ch = '\\';
            break;
        case '/':
            *ch = '/';
            break;
        case 'b':
            *ch = 0x8;
            break;
        case 'f':
            *ch = 0xC;
            break;
        case 'n':
            *ch = 0xA;
            break;
        case 'r':
            *ch = 0xD;
            break;
        case 't':
            *ch = 0x9;
            break;
        case 'u':
            *ch = 0;
            if (m_json > m_end - 4)
                return false;
            for (int i = 0; i < 4; ++i) {
                if (!addHexDigit(*m_json, ch))
                    return false;
                ++m_json;
            }
            break;
        default:
            *ch = escaped;
            break;
        }
        return true;
    }

    bool scanUtf8(uint *ch)
    {
        const auto *src = reinterpret_cast<const uchar *>(m_json);
        const uchar b = *src++;
        if (!decodeUtf8(b, src, reinterpret_cast<const uchar *>(m_end), ch))
            return false;
        m_json = reinterpret_cast<const char *>(src);
        return true;
    }

    // After the opening quote. `key` gets the key as Qt stores it.
    bool parseString(Key *key)
    {
        const char *start = m_json;
        bool escapes = false;
        while (m_json < m_end) {
            uint ch = 0;
            if (*m_json == '"')
                break;
            if (*m_json == '\\') {
                escapes = true;
                break;
            }
            if (!scanUtf8(&ch))
                return false;
        }
        if (!escapes) {
            ++m_json;
            if (m_json >= m_end)
                return false;
            if (key)
                key->utf8 = QByteArray::fromRawData(start, int(m_json - start - 1));
            return true;
        }
        m_json = start;
        QString text;
        while (m_json < m_end) {
            uint ch = 0;
            if (*m_json == '"')
                break;
            if (*m_json == '\\') {
                if (!scanEscape(&ch))
                    return false;
            } else if (!scanUtf8(&ch)) {
                return false;
            }
            if (key) {
                if (QChar::requiresSurrogates(ch)) {
                    text.append(QChar(QChar::highSurrogate(ch)));
                    text.append(QChar(QChar::lowSurrogate(ch)));
                } else {
                    text.append(QChar(ushort(ch)));
                }
            }
        }
        ++m_json;
        if (m_json >= m_end)
            return false;
        if (key) {
            key->utf16 = true;
            key->text = text;
        }
        return true;
    }

    const char *m_head;
    const char *m_json;
    const char *m_end;
    int m_nesting = 0;
};

// `json` with every value Qt would drop unfreed overwritten by a number of the same length.
QByteArray overwritten(const QByteArray &json, QVector<std::pair<int, int>> dropped)
{
    if (dropped.isEmpty())
        return json;
    std::sort(dropped.begin(), dropped.end());
    QByteArray text = json;
    char *data = text.data();
    int covered = 0;
    for (const auto &range : qAsConst(dropped)) {
        // A value inside one already overwritten goes with it.
        if (range.first < covered)
            continue;
        data[range.first] = '0';
        std::memset(data + range.first + 1, ' ', size_t(range.second - range.first - 1));
        covered = range.second;
    }
    return text;
}

} // namespace

QByteArray JsonDocumentReader::withoutDroppedContainers(const QByteArray &json)
{
    Walk walk(json);
    walk.run();
    return overwritten(json, walk.dropped);
}

QJsonDocument JsonDocumentReader::fromJson(const QByteArray &json, QJsonParseError *error)
{
    Walk walk(json);
    walk.run();
    if (walk.unorderedKeyAt >= 0) {
        if (error) {
            error->offset = walk.unorderedKeyAt;
            error->error = QJsonParseError::IllegalUTF8String;
        }
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(overwritten(json, walk.dropped), error);
}
