#pragma once
// Finishes an AVI file whose writer could not write its end (the disk filled): the file is
// cut back after its last whole chunk, the RIFF and movi sizes and the frame counts (avih,
// strh, dmlh) say what it holds, and the idx1 index is added when it still fits, else the
// header no longer claims one. Key frames are told by the MPEG-4 v2 picture type of the
// recorders' "MP42" pictures. A file whose RIFF lists end where the file ends is left alone.
#include <QString>

#include <cstdint>

class AviFileRepair
{
public:
    struct Result
    {
        bool intact = false;   // the file was complete, nothing changed
        bool mended = false;   // it was cut back and its header rewritten
        int64_t pictures = 0;  // video chunks the mended file holds
        bool indexed = false;  // the mended file got its idx1 index
    };

    // False when the file is no AVI this can make sense of (nothing then changed).
    static bool Mend(const QString &path, Result &result);
};
