#pragma once

// Constant lookup tables of the XML document class.
namespace XmlTables {

struct EntityEntry
{
    const char *name;
    unsigned int codePoint;
};

struct EncodingEntry
{
    const char *name;   // lower case, matched after folding ASCII letters
    int codePage;       // Windows code-page number
};

extern const EntityEntry kEntities[];
extern const int kEntityCount;
extern const EncodingEntry kEncodings[];
extern const int kEncodingCount;

} // namespace XmlTables
