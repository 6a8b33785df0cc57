// The device record, the search table and the life-cycle exports.
#include "OnvifRecord.h"
#include "OnvifDebug.h"
#include "OnvifText.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace onvif {

namespace {

// Fixed table of search results. Entries below count hold the latest search's devices, and
// initialised is true only while the records own their text blocks.
struct OnvifDeviceTable {
    OnvifDeviceRecord records[DUZ_ONVIF_TABLE_SIZE];
    int32_t count;
    bool initialised;
};

OnvifDeviceTable g_table;

// The 21 library texts from endpointReference to deviceIp, in record order.
template <typename F> void forLibraryTexts(OnvifDeviceRecord *r, F f)
{
    // Collects addresses of the pointers rather than the pointers themselves, so a callback can
    // set or null the record's fields as well as use the text. endpointReference must stay first:
    // freeTexts unmaps the record's block through it.
    char **fields[] = {&r->endpointReference, &r->deviceServerAddr, &r->mediaServerAddr,
                       &r->ptzServerAddr, &r->imagingServerAddr,
                       &r->profiles[0].streamUri, &r->profiles[0].profileToken, &r->profiles[0].videoSourceToken,
                       &r->profiles[1].streamUri, &r->profiles[1].profileToken, &r->profiles[1].videoSourceToken,
                       &r->profiles[2].streamUri, &r->profiles[2].profileToken, &r->profiles[2].videoSourceToken,
                       &r->hardware, &r->name, &r->firmwareVersion, &r->location, &r->serialNumber,
                       &r->cmdServerPortText, &r->deviceIp};
    for (char **field : fields)
        f(field);
}

// Every one of the 535 text buffers of a record.
template <typename F> void forAllTexts(OnvifDeviceRecord *r, F f)
{
    forLibraryTexts(r, f);
    f(&r->userName);
    f(&r->password);
    for (OnvifPresetEntry &p : r->presets) {
        f(&p.name);
        f(&p.token);
    }
}

void clearText(char *text)
{
    // The pointer is null in a record whose texts were released or not yet allocated. The whole
    // buffer is zeroed, so nothing of a longer old text remains behind a shorter new one.
    if (text)
        memset(text, 0, DUZ_ONVIF_TEXT_SIZE);
}

} // namespace

bool isInitialised() { return g_table.initialised; }
OnvifDeviceRecord *table() { return g_table.records; }
int32_t &tableCount() { return g_table.count; }

// 21 library texts, userName and password, then a name and a token per preset: with 256 presets
// that is 21 + 2 + 512 = 535. The sum must match what forAllTexts visits, or allocateTexts hands
// out pointers past the end of the mapping.
constexpr size_t kTextsPerRecord = 21 + 2 + 2 * DUZ_ONVIF_PRESET_COUNT;
constexpr size_t kTextBlockBytes = kTextsPerRecord * DUZ_ONVIF_TEXT_SIZE;

// A record's texts share one block of fresh zero pages from the system, the first text at
// its start: the pages cost nothing until a text is written, where a buffer each (68,480
// for the table) or a zeroing allocator made the library's start take tens of milliseconds.
bool allocateTexts(OnvifDeviceRecord *rec)
{
    void *block = mmap(nullptr, kTextBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // On failure the record's pointers stay as they were. Both callers zero the record first, so a
    // following freeTexts finds null and unmaps nothing.
    if (block == MAP_FAILED)
        return false;
    char *texts = static_cast<char *>(block);
    size_t i = 0;
    // Text i starts i * DUZ_ONVIF_TEXT_SIZE bytes into the block: userName is text 21, password
    // 22, the first preset's name 23 and its token 24.
    forAllTexts(rec, [texts, &i](char **field) { *field = texts + DUZ_ONVIF_TEXT_SIZE * i++; });
    return true;
}

void freeTexts(OnvifDeviceRecord *rec)
{
    // One munmap releases every text of the record, so no text may be freed or repointed on its
    // own. Nulling the fields afterwards makes a second call harmless.
    if (rec->endpointReference)
        munmap(rec->endpointReference, kTextBlockBytes);
    forAllTexts(rec, [](char **field) { *field = nullptr; });
}

// Leaves the presets, movement ranges, speeds and profileIndex as they are; DUZ_Onvif_Zero clears
// the presets itself. The buffers stay allocated for reuse.
void clearAddressing(OnvifDeviceRecord *rec)
{
    forLibraryTexts(rec, [](char **field) { clearText(*field); });
    memset(rec->ipV4, 0, sizeof rec->ipV4);
    clearText(rec->userName);
    clearText(rec->password);
    memset(rec->mac, 0, sizeof rec->mac);
    rec->onvifPort = 0;
    rec->cmdServerPort = 0;
}

} // namespace onvif

using namespace onvif;

extern "C" {

DUZ_ONVIF_API const char *DUZ_Onvif_Version(void)
{
    return "Version 1.2";
}

// A repeated call logs its line and returns, keeping the current table and its results.
DUZ_ONVIF_API void DUZ_Onvif_Ini(void)
{
    debugOut("DUZ-Onvif: V1.1 Build20200220\n");
    if (g_table.initialised)
        return;
    // The pointers must be null before the loop, because the rollback runs freeTexts over the
    // whole table, including records not yet reached.
    memset(&g_table, 0, sizeof g_table);
    for (OnvifDeviceRecord &r : g_table.records) {
        if (!allocateTexts(&r)) {
            // Out of memory: give back what was taken and stay uninitialised.
            for (OnvifDeviceRecord &q : g_table.records)
                freeTexts(&q);
            memset(&g_table, 0, sizeof g_table);
            debugOut("DUZ-Onvif: out of memory for the device table\n");
            return;
        }
    }
    g_table.count = 0;
    // Set last, so the flag is never true for a table that lacks some of its buffers.
    g_table.initialised = true;
}

// Afterwards the records still exist as static storage, but their text pointers are null.
// DUZ_Onvif_Ini can then set the table up again.
DUZ_ONVIF_API void DUZ_Onvif_Quit(void)
{
    if (!g_table.initialised)
        return;
    g_table.initialised = false;
    for (OnvifDeviceRecord &r : g_table.records)
        freeTexts(&r);
    g_table.count = 0;
}

// Hands out the library's own table, not a copy: the caller must not free it, and the next search
// or reset overwrites it. count may be null.
DUZ_ONVIF_API OnvifDeviceRecord *DUZ_Onvif_GetDeviceList(int32_t *count)
{
    if (count)
        *count = g_table.count;
    return g_table.records;
}

// Copies the contents of the text buffers and leaves dst's buffer pointers alone, so both records
// keep their own blocks. Returns 0 when either record is null, and 1 without copying when both are
// the same.
DUZ_ONVIF_API int DUZ_Onvif_CopyTo(OnvifDeviceRecord *dst, const OnvifDeviceRecord *src)
{
    if (!dst || !src || dst == src)
        return dst && src ? 1 : 0;
    OnvifDeviceRecord *s = const_cast<OnvifDeviceRecord *>(src);
    // Walk both records' buffers in the same order and copy each text that fits.
    std::vector<char *> from;
    from.reserve(kTextsPerRecord);
    forAllTexts(s, [&from](char **field) { from.push_back(*field); });
    size_t i = 0;
    // i follows the visiting order of the first walk, which pairs equal fields. When storeText
    // refuses a text, dst keeps its old one.
    forAllTexts(dst, [&from, &i](char **field) {
        const char *text = from[i++];
        if (*field && text)
            storeText(*field, text);
    });
    memcpy(dst->ipV4, src->ipV4, sizeof dst->ipV4);
    memcpy(dst->mac, src->mac, sizeof dst->mac);
    dst->onvifPort = src->onvifPort;
    dst->cmdServerPort = src->cmdServerPort;
    dst->panMax = src->panMax;
    dst->panMin = src->panMin;
    dst->tiltMax = src->tiltMax;
    dst->tiltMin = src->tiltMin;
    dst->zoomMax = src->zoomMax;
    dst->zoomMin = src->zoomMin;
    for (int k = 0; k < DUZ_ONVIF_PRESET_COUNT; ++k)
        dst->presets[k].used = src->presets[k].used;
    dst->profileIndex = src->profileIndex;
    dst->focusMode = src->focusMode;
    dst->moveMode = src->moveMode;
    dst->panSpeed = src->panSpeed;
    dst->tiltSpeed = src->tiltSpeed;
    dst->zoomSpeed = src->zoomSpeed;
    dst->presetName = src->presetName;
    dst->presetToken = src->presetToken;
    return 1;
}

// Returns 0 for a null record and for a cleared one alike.
DUZ_ONVIF_API int DUZ_Onvif_Zero(OnvifDeviceRecord *rec)
{
    if (!rec)
        return 0;
    clearAddressing(rec);
    for (OnvifPresetEntry &p : rec->presets) {
        p.used = 0;
        clearText(p.name);
        clearText(p.token);
    }
    return 0;
}

DUZ_ONVIF_API void DUZ_Onvif_Reset(void)
{
    if (!g_table.initialised)
        return;
    g_table.count = 0;
    for (OnvifDeviceRecord &r : g_table.records)
        clearAddressing(&r);
}

// Works without DUZ_Onvif_Ini, since the record is separate from the table. The caller owns it and
// releases it with DUZ_Onvif_DestoryDevice.
DUZ_ONVIF_API OnvifDeviceRecord *DUZ_Onvif_CreateDevice(void)
{
    OnvifDeviceRecord *rec = static_cast<OnvifDeviceRecord *>(calloc(1, sizeof(OnvifDeviceRecord)));
    if (!rec)
        return nullptr;
    if (!allocateTexts(rec)) {
        freeTexts(rec);
        free(rec);
        return nullptr;
    }
    return rec;
}

// Takes records from DUZ_Onvif_CreateDevice. A table entry must not be passed, as it lies in
// static storage that free cannot release.
DUZ_ONVIF_API void DUZ_Onvif_DestoryDevice(OnvifDeviceRecord *rec)
{
    if (!rec)
        return;
    freeTexts(rec);
    free(rec);
}

} // extern "C"
