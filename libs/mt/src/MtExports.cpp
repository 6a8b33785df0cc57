// The exported C interface: checks the handle, reads the format tag at its start and hands
// the call to the matching model.
#include "DUZ_SDK_MT.h"

#include "MtBytes.h"
#include "MtHandleFields.h"
#include "MtModelA.h"
#include "MtModelB.h"

namespace {

// Null handle -> 3; tag of neither model -> 4; a null pointer argument -> 3; else the
// model's answer.
template <class FA, class FB>
int dispatch(void *h, bool pointersGiven, FA modelA, FB modelB)
{
    // This must come before the tag test, which reads four bytes at h.
    if (h == nullptr)
        return MT_RESULT_NULL_POINTER;
    uint8_t *p = static_cast<uint8_t *>(h);
    // The tag is read from the handle on every call, so calls on handles of different models can
    // be mixed freely. Because it is tested before pointersGiven, a foreign tag together with a
    // null argument gives 4, not 3.
    switch (mt::rdU32(p, 0)) {
    case MT_TAG_MODEL_A:
        // The callable runs only when pointersGiven is true, so the lambdas below can pass their
        // captured pointers on without testing them again.
        return pointersGiven ? modelA(p) : MT_RESULT_NULL_POINTER;
    case MT_TAG_MODEL_B:
        return pointersGiven ? modelB(p) : MT_RESULT_NULL_POINTER;
    default:
        return MT_RESULT_REFUSED;
    }
}

// Stands in for the model that lacks an operation; it takes the handle bytes only to fit the call
// made in dispatch.
int notInModel(uint8_t *) { return MT_RESULT_REFUSED; }
// Used where a call has no work to do for a model but should still succeed, so callers need not
// know which model they hold.
int nothingToDo(uint8_t *) { return MT_RESULT_OK; }

} // namespace

extern "C" {

int qj_MTLibOpen(void **handleOut, void *memory, uint32_t memorySize, const MtParamData *data)
{
    // open cannot go through dispatch: the memory carries no tag yet, so the pointers are tested
    // here and the model is chosen by the block's tag instead.
    if (handleOut == nullptr || memory == nullptr || data == nullptr)
        return MT_RESULT_NULL_POINTER;
    const uint8_t *block = reinterpret_cast<const uint8_t *>(data);
    uint8_t *mem = static_cast<uint8_t *>(memory);
    int rc;
    switch (mt::rdU32(block, 0)) {
    case MT_TAG_MODEL_B:
        // The size is compared here because the model's open receives only the memory, not its
        // length. The limit depends on the block: 3000 bytes are enough for model A (2244) but
        // give code 2 for model B (3936).
        if (memorySize < MT_MODEL_B_MEM_SIZE)
            return MT_RESULT_MEMORY_TOO_SMALL;
        rc = mt::b::open(mem, block);
        break;
    case MT_TAG_MODEL_A:
        if (memorySize < MT_MODEL_A_MEM_SIZE)
            return MT_RESULT_MEMORY_TOO_SMALL;
        rc = mt::a::open(mem, block);
        break;
    default:
        // An unknown tag is refused before the working memory is touched.
        return MT_RESULT_REFUSED;
    }
    // The handle is the caller's own memory address, so no ownership moves. On failure *handleOut
    // keeps its earlier value, and a caller must go by the result code rather than by a non-null
    // handle.
    if (rc == MT_RESULT_OK)
        *handleOut = memory;
    return rc;
}

// Only the handle check runs here. Nothing is released and the tag stays in place, so freeing the
// memory, and not using the handle afterwards, is up to the caller.
int qj_MTLibClose(void *h) { return dispatch(h, true, nothingToDo, nothingToDo); }

// Needs no handle, so it can be called before open. The value is the larger of the two model
// sizes, so memory of this size passes the check in open for either kind of block.
int qj_MTLibGetNeedMemSize(void) { return int(MT_NEED_MEM_SIZE); }

int qj_MTLibGetMtDataMemSize(void *h, uint32_t *size)
{
    // The size and the width are header words of both models.
    auto fromHeader = [&](uint8_t *p) { return mt::getMtDataMemSize(p, size); };
    return dispatch(h, size != nullptr, fromHeader, fromHeader);
}

int qj_MtGetImgResolution(void *h, int *width)
{
    auto fromHeader = [&](uint8_t *p) { return mt::getImgResolution(p, width); };
    return dispatch(h, width != nullptr, fromHeader, fromHeader);
}

int qj_MtGetInstrumentInfo(void *h, MtInstrumentInfo *info)
{
    // Model A's callable comes first and model B's second, here and in every dispatch call. Both
    // take the same argument, so swapping them would still compile and would run one model's code
    // on the other's handle layout.
    return dispatch(
        h, info != nullptr, [&](uint8_t *p) { return mt::a::getInstrumentInfo(p, info); },
        [&](uint8_t *p) { return mt::b::getInstrumentInfo(p, info); });
}

int qj_MTLibGetProgramVersion(void) { return MT_PROGRAM_VERSION; }

int qj_MTLibGetDataVersion(void *h)
{
    // The version and the error codes share the return value: a result of 3 or 4 is dispatch's
    // refusal, not a version.
    return dispatch(h, true, mt::a::getDataVersion, mt::b::getDataVersion);
}

int qj_MTLibTemperToGray(void *h, int16_t *gray, float temperature)
{
    return dispatch(
        h, gray != nullptr, [&](uint8_t *p) { return mt::a::temperToGray(p, gray, temperature); },
        [&](uint8_t *p) { return mt::b::temperToGray(p, gray, temperature); });
}

int qj_MTLibGrayToTemper(void *h, float *temperature, int16_t gray)
{
    return dispatch(
        h, temperature != nullptr, [&](uint8_t *p) { return mt::a::grayToTemper(p, temperature, gray); },
        [&](uint8_t *p) { return mt::b::grayToTemper(p, temperature, gray); });
}

int qj_MTLibAreaMaxGrayToTemper(void *h, float *temperature, const int16_t *frame, uint32_t x, uint32_t y)
{
    // Both pointers are folded into one flag, so the result does not tell which was null. The
    // position goes to the model as given; nothing at this level compares it with the image size.
    return dispatch(
        h, temperature != nullptr && frame != nullptr,
        [&](uint8_t *p) { return mt::a::areaGrayToTemper(p, temperature, frame, x, y); },
        [&](uint8_t *p) { return mt::b::areaGrayToTemper(p, temperature, frame, x, y); });
}

// Defines one exported setter. It needs a function named fn in both mt::a and mt::b that takes the
// handle bytes and the value. The value is passed by copy, so there is no pointer to test and the
// flag is simply true; any refusal of the value itself comes from the model.
#define MT_SETTER(name, type, fn)                                                                \
    int name(void *h, type v)                                                                    \
    {                                                                                            \
        return dispatch(                                                                         \
            h, true, [&](uint8_t *p) { return mt::a::fn(p, v); },                                \
            [&](uint8_t *p) { return mt::b::fn(p, v); });                                        \
    }

// Expands to int qj_MTLibSetAmbientTemper(void *h, float v), which calls setAmbient of the model
// the tag selects. The type must match the declaration in the header: with C linkage a different
// parameter type is a conflict, not an overload, and does not compile.
MT_SETTER(qj_MTLibSetAmbientTemper, float, setAmbient)
MT_SETTER(qj_MTLibSetBackgroundTemper, float, setBackground)
MT_SETTER(qj_MTLibSetLensTransCoff, float, setLensTrans)
MT_SETTER(qj_MTLibSetDistant, int, setDistance)
MT_SETTER(qj_MTLibSetHumidity, int, setHumidity)
MT_SETTER(qj_MTLibSetEmissivity, float, setEmissivity)
MT_SETTER(qj_MTLibSetEmissRevise, float, setEmissRevise)
MT_SETTER(qj_MTLibSetUserTemperRevise, float, setUserTemperRevise)
MT_SETTER(qj_MTLibSetStallNum, int, setStallNum)
MT_SETTER(qj_MTLibSetStallValue, int, setStallValue)
MT_SETTER(qj_MTLibSetLensType, int, setLensType)
MT_SETTER(qj_MTLibSetMtMode, int, setMtMode)
MT_SETTER(qj_MTLibMfTREnable, int, mfTREnable)
MT_SETTER(qj_MTLibUserTREnable, int, userTREnable)
MT_SETTER(qj_MTLibSetGrayChange, int, setGrayChange)

#define MT_GETTER(name, type, fn)                                                                \
    int name(void *h, type *v)                                                                   \
    {                                                                                            \
        return dispatch(                                                                         \
            h, v != nullptr, [&](uint8_t *p) { return mt::a::fn(p, v); },                        \
            [&](uint8_t *p) { return mt::b::fn(p, v); });                                        \
    }

MT_GETTER(qj_MTLibGetAmbientTemper, float, getAmbient)
MT_GETTER(qj_MTLibGetBackgroundTemp, float, getBackground)
MT_GETTER(qj_MTLibGetDistant, int, getDistance)
MT_GETTER(qj_MTLibGetHumidity, char, getHumidity)
MT_GETTER(qj_MTLibGetEmissivity, float, getEmissivity)
MT_GETTER(qj_MTLibGetEmissRevise, float, getEmissRevise)
MT_GETTER(qj_MTLibGetUserTemperRevise, float, getUserTemperRevise)
MT_GETTER(qj_MTLibGetStallNum, char, getStallNum)
MT_GETTER(qj_MTLibGetStallValue, int, getStallValue)
MT_GETTER(qj_MTLibGetLensType, int, getLensType)

int qj_MTLibSetReferTemperGray(void *h, float temperature, int gray)
{
    return dispatch(
        h, true, [&](uint8_t *p) { return mt::a::setReferTemperGray(p, temperature, gray); },
        [&](uint8_t *p) { return mt::b::setReferTemperGray(p, temperature, gray); });
}

// A null correction table is refused with the table code (9), not the pointer code.
int qj_MTLibSetMfTR(void *h, const void *table, uint32_t length)
{
    // The cast keeps a null pointer null, and the constant true below lets it through to the
    // model.
    const uint8_t *t = static_cast<const uint8_t *>(table);
    return dispatch(
        h, true, [&](uint8_t *p) { return mt::a::setMfTR(p, t, length); },
        [&](uint8_t *p) { return mt::b::setMfTR(p, t, length); });
}

int qj_MTLibSetUserTR(void *h, const void *table, uint32_t length)
{
    // The bytes mean different things per model, hence the untyped pointer: 64 bytes are 16 points
    // of two 16-bit values for model B, but 8 pairs of floats for model A. length counts bytes,
    // not entries.
    const uint8_t *t = static_cast<const uint8_t *>(table);
    return dispatch(
        h, true, [&](uint8_t *p) { return mt::a::setUserTR(p, t, length); },
        [&](uint8_t *p) { return mt::b::setUserTR(p, t, length); });
}

int qj_MTLibSetTemperRise(void *h, float rise)
{
    // Model B accepts the call and ignores the value, so there even a rise outside the documented
    // limits returns 1.
    return dispatch(h, true, [&](uint8_t *p) { return mt::a::setTemperRise(p, rise); }, nothingToDo);
}

int qj_MTLibSetSensorTemperNormal(void *h, const int16_t raw[6], const float degrees[6])
{
    // Model B receives only the degrees, yet raw is required for both models: a null raw gives 3
    // on a model B handle too.
    return dispatch(
        h, raw != nullptr && degrees != nullptr,
        [&](uint8_t *p) { return mt::a::setSensorNormal(p, raw, degrees); },
        [&](uint8_t *p) { return mt::b::setSensorNormal(p, degrees); });
}

int qj_MTLibSetSensorTemperAfterShutter(void *h, const int16_t raw[6], const float degrees[6])
{
    // The same pointer rule as for the normal readings holds here, with raw again unused by model
    // B.
    return dispatch(
        h, raw != nullptr && degrees != nullptr,
        [&](uint8_t *p) { return mt::a::setSensorAfterShutter(p, raw, degrees); },
        [&](uint8_t *p) { return mt::b::setSensorAfterShutter(p, degrees); });
}

int qj_MTLibGetTemperRange(void *h, int index, float *lower, float *upper)
{
    // Both limits must be asked for together, as a null for either one gives 3. The index is
    // passed on unchecked.
    return dispatch(
        h, lower != nullptr && upper != nullptr,
        [&](uint8_t *p) { return mt::a::getTemperRange(p, index, lower, upper); },
        [&](uint8_t *p) { return mt::b::getTemperRange(p, index, lower, upper); });
}

// Lens tables exist in model B only.
#define MT_LENS_TABLE(name, type, fn)                                                            \
    int name(void *h, type *entries, int *count, uint32_t lens)                                  \
    {                                                                                            \
        return dispatch(h, entries != nullptr && count != nullptr, notInModel,                   \
                        [&](uint8_t *p) { return mt::b::fn(p, entries, count, lens); });         \
    }

// The caller's array size is not a parameter, so the array must have room for the full table, here
// 16 points or 64 bytes, whatever count comes back. On a model A handle the answer is 4, but a
// null argument still gives 3 because dispatch tests it before notInModel runs.
MT_LENS_TABLE(qj_MTLibGetMFCorrectTable, MtCorrectPoint, getMfCorrectTable)
MT_LENS_TABLE(qj_MTLibGetUserCorrectTable, MtCorrectPoint, getUserCorrectTable)
MT_LENS_TABLE(qj_MTLibGetDevTCaliTable, MtDevTCaliEntry, getDevTCaliTable)
MT_LENS_TABLE(qj_MTLibGetDistCalliTable, int32_t, getDistCaliTable)
MT_LENS_TABLE(qj_MTLibGetStableRevTTable, int32_t, getStableRevTTable)

int qj_MTLibGetLensInfo(void *h, MtLensInfo *info)
{
    return dispatch(h, info != nullptr, notInModel, [&](uint8_t *p) { return mt::b::getLensInfo(p, info); });
}

int qj_MTLibGetStallInfo(void *h, MtStallInfo *info)
{
    return dispatch(h, info != nullptr, notInModel, [&](uint8_t *p) { return mt::b::getStallInfo(p, info); });
}

int qj_MTLibRealTimeRefreshInstrumentTemper(void *h)
{
    // Both functions already take just the handle bytes, so they are passed directly without a
    // lambda.
    return dispatch(h, true, mt::a::refreshInstrumentTemper, mt::b::refreshInstrumentTemper);
}

int qj_MTLibRealTimeRefreshBaseGray(void *h)
{
    // The cast fixes the exact signature; a template parameter cannot be deduced from a name that
    // has several overloads. For model B the call succeeds without changing the handle.
    return dispatch(h, true, static_cast<int (*)(uint8_t *)>(mt::a::refreshBaseGray), nothingToDo);
}

} // extern "C"
