// The camera's OSD record as the OSD page loads it: any bytes give texts of at most 94 bytes
// of whole characters, and the record the page builds from them keeps positions inside the
// OSD space, a zero after every text and the texts it was given.
#include "RemoteConfigOsdPage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OSD_CONFIG record{};
    if (size > 0)
        std::memcpy(record.bytes, data, size < sizeof record.bytes ? size : sizeof record.bytes);
    using Page = RemoteConfigOsdPage;
    const Page::Values values = Page::valuesOf(record);
    for (const Page::Item &item : values.items)
        if (item.text.toUtf8().size() > Page::kShownTextBytes * 3) // replacement marks at worst
            std::abort();
    const OSD_CONFIG built = Page::recordOf(values);
    const Page::Values again = Page::valuesOf(built);
    for (int i = 0; i < Page::kItems; ++i) {
        const uint8_t *item = built.bytes + 20 + OSD_INFO::kSize * size_t(i);
        if (item[12 + Page::kTextField - 1] != 0)
            std::abort();
        if (again.items[i].x < 0 || again.items[i].x >= Page::kOsdWidth || again.items[i].y < 0
            || again.items[i].y >= Page::kOsdHeight || again.items[i].enabled != values.items[i].enabled)
            std::abort();
        if (i > 0 && !values.items[i].text.startsWith(again.items[i].text))
            std::abort();
        if (i == 0 && !again.items[i].text.isEmpty())
            std::abort();
    }
    return 0;
}
