/*
 * Mends an AVI file whose last RIFF list does not end where the file does. Mend follows the RIFF
 * lists to the last one, walks the chunks of its movi list, cuts the file after the last whole
 * chunk and rewrites the sizes. For a file with a single RIFF list it also appends an index and
 * corrects the frame counts at the offsets scanList collected. Up to the cut the file is only
 * read.
 */
#include "AviFileRepair.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kHasIndex = 0x10;  // AVIF_HASINDEX
constexpr uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME

// Chunks are padded to even length, and size leaves the pad byte out: a chunk at 100 with size 5
// has its data at 108 and ends at 114.
struct Chunk
{
    char id[4];
    uint32_t size = 0;
    int64_t at = 0;  // offset of the chunk's header
    int64_t data() const { return at + 8; }
    int64_t end() const { return at + 8 + size + (size & 1); }
    bool is(const char *name) const { return std::memcmp(id, name, 4) == 0; }
};

uint32_t le32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLe32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool readChunk(QFile &f, int64_t at, Chunk &c)
{
    unsigned char b[8];
    if (!f.seek(at) || f.read(reinterpret_cast<char *>(b), 8) != 8)
        return false;
    std::memcpy(c.id, b, 4);
    c.size = le32(b + 4);
    c.at = at;
    return true;
}

bool readTag(QFile &f, int64_t at, char tag[4])
{
    return f.seek(at) && f.read(tag, 4) == 4;
}

bool readLe32(QFile &f, int64_t at, uint32_t &v)
{
    unsigned char b[4];
    if (!f.seek(at) || f.read(reinterpret_cast<char *>(b), 4) != 4)
        return false;
    v = le32(b);
    return true;
}

bool writeLe32(QFile &f, int64_t at, uint32_t v)
{
    unsigned char b[4];
    putLe32(b, v);
    return f.seek(at) && f.write(reinterpret_cast<const char *>(b), 4) == 4;
}

// The places in the header that count frames: avih's dwTotalFrames and flags, every
// strh's dwLength of a video stream, dmlh's dwTotalFrames.
struct HeaderFields
{
    // Absolute file offsets; -1 means the field was not found, and Mend then leaves it alone.
    int64_t avihFlags = -1;
    int64_t avihFrames = -1;
    std::vector<int64_t> videoLengths;
    int64_t dmlhFrames = -1;
};

// Collects offsets without changing the file. A LIST's data begins with a four-byte type, so its
// children start at data() + 4. The depth limit bounds the recursion on a damaged file; deeper
// lists are stepped over. The size checks make sure the field lies inside its chunk: 16 + 4 = 20
// for avih, 32 + 4 = 36 for strh.
void scanList(QFile &f, int64_t from, int64_t to, HeaderFields &h, int depth)
{
    Chunk c;
    for (int64_t at = from; at + 8 <= to && readChunk(f, at, c); at = c.end()) {
        if (c.is("LIST") && depth < 3) {
            scanList(f, c.data() + 4, std::min<int64_t>(c.end(), to), h, depth + 1);
        } else if (c.is("avih") && c.size >= 20) {
            h.avihFlags = c.data() + 12;
            h.avihFrames = c.data() + 16;
        } else if (c.is("strh") && c.size >= 36) {
            char type[4];
            if (readTag(f, c.data(), type) && std::memcmp(type, "vids", 4) == 0)
                h.videoLengths.push_back(c.data() + 32);
        } else if (c.is("dmlh") && c.size >= 4) {
            h.dmlhFrames = c.data();
        }
    }
}

} // namespace

bool AviFileRepair::Mend(const QString &path, Result &result)
{
    result = Result();
    QFile f(path);
    // Unbuffered: a write the full disk refuses fails at once, not at some later flush.
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const int64_t fileSize = f.size();
    char form[4];
    Chunk riff;
    if (!readChunk(f, 0, riff) || !riff.is("RIFF") || !readTag(f, 8, form) || std::memcmp(form, "AVI ", 4) != 0)
        return false;

    // The RIFF lists one after the other (a file beyond 1 GiB has AVIX ones after the first).
    int64_t last = 0;
    for (Chunk c = riff;;) {
        // The second case is an odd-sized last list whose pad byte is absent, which still counts
        // as intact.
        if (c.end() == fileSize || (c.end() == fileSize + 1 && (c.size & 1))) {
            result.intact = true;
            return true;
        }
        Chunk next;
        // A RIFF size still at 0 gives an end of 8, where the form type "AVI " is read instead of
        // another RIFF, so the walk stops and this list is the one to mend.
        if (c.end() > fileSize || !readChunk(f, c.end(), next) || !next.is("RIFF"))
            break;
        c = next;
        last = c.at;
    }

    // The movi list of the last RIFF, and the header of the first.
    HeaderFields header;
    int64_t movi = -1;
    Chunk c;
    for (int64_t at = last + 12; at + 12 <= fileSize && readChunk(f, at, c); at = c.end()) {
        char type[4];
        if (!c.is("LIST") || !readTag(f, c.data(), type))
            continue;
        if (std::memcmp(type, "hdrl", 4) == 0 && last == 0)
            scanList(f, c.data() + 4, std::min<int64_t>(c.end(), fileSize), header, 0);
        else if (std::memcmp(type, "movi", 4) == 0) {
            // The movi list's own size is not relied on: its chunks are followed up to the end of
            // the file.
            movi = c.at;
            break;
        }
    }
    if (movi < 0)
        return false;

    // The whole chunks of the movi list; what follows the last one is torn.
    struct Entry
    {
        char id[4];
        uint32_t flags;
        uint32_t offset;
        uint32_t size;
    };
    std::vector<Entry> entries;
    int64_t end = movi + 12;
    int64_t pictures = 0;
    // end moves only past chunks that lie wholly in the file, pad byte included, so it finishes at
    // the cutting point.
    for (int64_t at = end; at + 8 <= fileSize && readChunk(f, at, c) && c.end() <= fileSize; at = c.end()) {
        // Nested lists, filler and ix index chunks stay in the file but get no index entry.
        if (c.is("LIST") || c.is("JUNK") || (c.id[0] == 'i' && c.id[1] == 'x')) {
            end = c.end();
            continue;
        }
        // Ids such as 00dc and 00db are pictures; other chunks, such as 01wb, are indexed but not
        // counted. An empty picture chunk counts too, without the key flag.
        const bool video = c.id[2] == 'd' && (c.id[3] == 'c' || c.id[3] == 'b');
        uint32_t flags = 0;
        if (video) {
            unsigned char first = 0xFF;
            // MPEG-4 v2: the picture type's two first bits are 00 for an intra picture.
            if (c.size > 0 && f.seek(c.data()) && f.read(reinterpret_cast<char *>(&first), 1) == 1 && (first >> 6) == 0)
                flags = kKeyFrame;
            ++pictures;
        }
        Entry e;
        std::memcpy(e.id, c.id, 4);
        e.flags = flags;
        // Index offsets count from the "movi" type at movi + 8, so the first chunk, at movi + 12,
        // has offset 4.
        e.offset = static_cast<uint32_t>(c.at - (movi + 8));
        e.size = c.size;
        entries.push_back(e);
        end = c.end();
    }

    if (!f.resize(end))
        return false;
    // A list size counts from behind the size field; with no chunk left it is 4, the type alone.
    bool ok = writeLe32(f, movi + 4, static_cast<uint32_t>(end - movi - 8));
    // With further RIFF lists no index is written, and the frame counts in the first list's header
    // stay as they were.
    if (last == 0) {
        // The index, when it still fits; a file of one RIFF list only.
        std::vector<unsigned char> idx(8 + 16 * entries.size());
        std::memcpy(idx.data(), "idx1", 4);
        putLe32(idx.data() + 4, static_cast<uint32_t>(16 * entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            unsigned char *p = idx.data() + 8 + 16 * i;
            std::memcpy(p, entries[i].id, 4);
            putLe32(p + 4, entries[i].flags);
            putLe32(p + 8, entries[i].offset);
            putLe32(p + 12, entries[i].size);
        }
        // end has not moved yet, so when the write falls short, the resize below cuts off the
        // partial index.
        result.indexed = f.seek(end) && f.write(reinterpret_cast<const char *>(idx.data()), qint64(idx.size())) == qint64(idx.size());
        if (result.indexed)
            end += int64_t(idx.size());
        else if (!f.resize(end))
            return false;
        uint32_t flags = 0;
        // The flag follows what was really written. Here and below the write stands left of &&, so
        // it is tried even after an earlier one failed.
        if (header.avihFlags >= 0 && readLe32(f, header.avihFlags, flags))
            ok = writeLe32(f, header.avihFlags, result.indexed ? flags | kHasIndex : flags & ~kHasIndex) && ok;
        if (header.avihFrames >= 0)
            ok = writeLe32(f, header.avihFrames, static_cast<uint32_t>(pictures)) && ok;
        for (int64_t at : header.videoLengths)
            ok = writeLe32(f, at, static_cast<uint32_t>(pictures)) && ok;
        if (header.dmlhFrames >= 0)
            ok = writeLe32(f, header.dmlhFrames, static_cast<uint32_t>(pictures)) && ok;
    }
    ok = writeLe32(f, last + 4, static_cast<uint32_t>(end - last - 8)) && ok;
    result.mended = ok;
    // Counts the pictures of the last RIFF list only.
    result.pictures = pictures;
    return ok;
}
