/*
 * Turns the WWW-Authenticate values of an answer into at most one usable Digest challenge plus a
 * flag for Basic. parseHeader walks each value with a Reader and splits it into Challenge records,
 * marking broken syntax on the record instead of failing. RtspAuthChallenge::parse then takes the
 * records in the order received and keeps the first Digest it can answer; a refused one leaves
 * only its header text behind.
 */
#include "RtspAuthChallenge.h"

#include <QHash>

namespace {

bool isTokenChar(char c)
{
    // Where char is signed, bytes from 128 up are negative and fail the first test; where it is
    // unsigned they fail the second. Either way a non-ASCII byte ends a token.
    if (c <= 32 || c >= 127)
        return false;
    return !QByteArray("()<>@,;:\\\"/[]?={}").contains(c);
}

struct Challenge
{
    QByteArray scheme;
    QHash<QByteArray, QByteArray> params; // lower-case names
    bool malformed = false;
};

class Reader
{
public:
    explicit Reader(const QByteArray &text) : m_s(text) {}

    bool atEnd() const { return m_i >= m_s.size(); }
    char peek() const { return atEnd() ? '\0' : m_s.at(m_i); }
    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t'))
            ++m_i;
    }
    void skipSpaceAndCommas()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == ','))
            ++m_i;
    }
    QByteArray token()
    {
        const int start = m_i;
        while (!atEnd() && isTokenChar(peek()))
            ++m_i;
        return m_s.mid(start, m_i - start);
    }
    // A quoted string with backslash escapes; false when the closing quote is missing.
    bool quoted(QByteArray *out)
    {
        // Skipped unchecked, so the caller must have seen the quote with peek. Without a closing
        // quote, out holds everything up to the end of the text.
        ++m_i; // opening quote
        while (!atEnd()) {
            const char c = m_s.at(m_i++);
            if (c == '"')
                return true;
            if (c == '\\' && !atEnd())
                out->append(m_s.at(m_i++));
            else
                out->append(c);
        }
        return false;
    }
    int pos() const { return m_i; }
    void seek(int i) { m_i = i; }

private:
    // A reference, so the array given to the constructor must outlive the Reader.
    const QByteArray &m_s;
    int m_i = 0;
};

void parseHeader(const QByteArray &value, QList<Challenge> *out)
{
    Reader r(value);
    int current = -1; // index into out
    while (true) {
        r.skipSpaceAndCommas();
        if (r.atEnd())
            return;
        const int start = r.pos();
        const QByteArray word = r.token();
        if (word.isEmpty()) {
            // Stray character: drop it and go on, so one bad byte does not hide the rest.
            r.seek(start + 1);
            // Before the first scheme there is no record to mark, and the byte is only dropped.
            if (current >= 0)
                (*out)[current].malformed = true;
            continue;
        }
        r.skipSpace();
        // The '=' decides, not the comma, because commas separate parameters and challenges alike.
        // In `Digest realm="a", Basic realm="b"` the word Basic has no '=' after it and so opens a
        // second challenge.
        if (r.peek() == '=' && current >= 0) {
            r.seek(r.pos() + 1);
            r.skipSpace();
            QByteArray v;
            if (r.peek() == '"') {
                if (!r.quoted(&v))
                    (*out)[current].malformed = true;
            } else {
                v = r.token();
            }
            const QByteArray name = word.toLower();
            // The first value of a repeated name stays.
            if (!(*out)[current].params.contains(name))
                (*out)[current].params.insert(name, v);
            continue;
        }
        if (r.peek() == '=' && current < 0)
            return; // parameters before any scheme: nothing usable
        // A new scheme. A token68 (credentials-like form some servers use) may follow it;
        // it carries nothing this client reads, so it is skipped.
        out->append(Challenge{word, {}, false});
        current = out->size() - 1;
        const int afterScheme = r.pos();
        int p = afterScheme;
        auto isToken68 = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/';
        };
        while (p < value.size() && isToken68(value.at(p)))
            ++p;
        const bool hasRun = p > afterScheme;
        while (p < value.size() && value.at(p) == '=')
            ++p;
        while (p < value.size() && (value.at(p) == ' ' || value.at(p) == '\t'))
            ++p;
        // In `Negotiate YII=` the run and its padding reach the end, so both are skipped. In
        // `Digest realm="a"` the scan stops at the quote, so reading goes back to realm and the
        // main loop takes it as a parameter.
        if (hasRun && (p >= value.size() || value.at(p) == ','))
            r.seek(p);
        else
            r.seek(afterScheme);
    }
}

} // namespace

RtspAuthChallenge RtspAuthChallenge::parse(const QList<QByteArray> &headerValues)
{
    RtspAuthChallenge result;
    for (const QByteArray &value : headerValues) {
        QList<Challenge> challenges;
        parseHeader(value, &challenges);
        for (const Challenge &c : challenges) {
            const QByteArray scheme = c.scheme.toLower();
            if (scheme == "basic") {
                result.m_hasBasic = true;
            } else if (scheme == "digest" && !result.m_hasDigest) {
                result.m_digestOffered = true;
                if (result.m_digestHeader.isEmpty())
                    result.m_digestHeader = value;
                // No algorithm counts as MD5. When a SHA-256 challenge comes before an MD5 one,
                // the first is passed over with m_hasDigest still false, which lets the second be
                // taken.
                const QByteArray algorithm = c.params.value("algorithm", "MD5").toUpper();
                if (c.malformed || !c.params.contains("realm") || !c.params.contains("nonce") ||
                    algorithm != "MD5")
                    continue;
                result.m_hasDigest = true;
                result.m_realm = QString::fromUtf8(c.params.value("realm"));
                result.m_nonce = QString::fromUtf8(c.params.value("nonce"));
                result.m_qop = QString::fromUtf8(c.params.value("qop"));
                if (c.params.contains("opaque"))
                    result.m_opaque = QString::fromUtf8(c.params.value("opaque"));
                // Replaces the text of an earlier refused offer, so the header matches the realm
                // and nonce kept.
                result.m_digestHeader = value;
            }
        }
    }
    return result;
}
