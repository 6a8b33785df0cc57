#include "MtRangeComp.h"

#include "MtBytes.h"
#include "MtHandleFields.h"
#include "MtModelALayout.h"

#include <cmath>

namespace mt::a {
namespace {

float power(float x, uint32_t k)
{
    float p = x;
    for (uint32_t i = 1; i < k; ++i)
        p *= x;
    return p;
}

float poly(const uint8_t *h, uint32_t coef, uint32_t n, float t)
{
    float sum = 0.0f, p = 1.0f;
    for (uint32_t j = 0; j < n; ++j) {
        sum += rdF32(h, coef + 4 * j) * p;
        p *= t;
    }
    return sum;
}

float weightedSum(const uint8_t *h, uint32_t coef, uint32_t val, uint32_t n)
{
    float sum = 0.0f;
    for (uint32_t k = 0; k < n; ++k)
        sum += rdF32(h, coef + 4 * k) * rdF32(h, val + 4 * k);
    return sum;
}

// Writes cur/ref and ref/cur of one span; false (ratios kept) when either is undefined.
bool writeRatios(uint8_t *h, uint32_t R, float cur, uint32_t refField, uint32_t curRefField,
                 uint32_t refCurField)
{
    const float ref = float(rdS16(h, R + refField));
    if (cur == 0.0f || ref == 0.0f)
        return false;
    const float curRef = cur / ref, refCur = ref / cur;
    if (!std::isfinite(curRef) || !std::isfinite(refCur))
        return false;
    wrF32(h, R + curRefField, curRef);
    wrF32(h, R + refCurField, refCur);
    return true;
}

} // namespace

float polyT2S(const uint8_t *h, uint32_t range, float t)
{
    const uint32_t R = rangeAt(range);
    return poly(h, R + R_POLY_T2S, capped(h[R + R_POLY_N], kPolyCap), t);
}

float polyS2T(const uint8_t *h, uint32_t range, float s)
{
    const uint32_t R = rangeAt(range);
    return poly(h, R + R_POLY_S2T, capped(h[R + R_POLY_N], kPolyCap), s);
}

void evaluateTerms(uint8_t *h, uint32_t range)
{
    const uint32_t R = rangeAt(range);
    const uint32_t sensors = capped(h[P_SENSOR_N], 6);
    const uint32_t version = rdU32(h, H_VERSION);
    auto N = [&](uint32_t i) { return rdF32(h, S_NORMAL + 4 * i); };
    auto S = [&](uint32_t i) { return rdF32(h, S_SHUTTER + 4 * i); };
    struct Group {
        uint32_t code, val, count;
    };
    const Group groups[3] = {{R_G1_CODE, R_G1_VAL, kG1Cap}, {R_G2_CODE, R_G2_VAL, kG2Cap}, {R_G3_CODE, R_G3_VAL, kG3Cap}};
    for (const Group &g : groups) {
        for (uint32_t k = 0; k < g.count; ++k) {
            const uint32_t code = rdU32(h, R + g.code + 4 * k);
            const uint32_t kind = code & 0xffu, a = (code >> 8) & 0xffu, b = (code >> 16) & 0xffu,
                           c = (code >> 24) & 0xffu;
            const uint32_t family = kind / 10, pw = kind % 10;
            const bool coded = kind <= 83 && pw >= 1 && pw <= 3; // kinds 1-3, 11-13, ... 81-83
            if (kind == 255) {
                wrF32(h, R + g.val + 4 * k, 1.0f);
                continue;
            }
            if (!coded)
                continue; // unknown kind: the term keeps its value
            // Indexes each family needs: a; a, b; a, b, c.
            const uint32_t needs = (family == 3 || family == 8) ? 3 : (family == 0 || family == 4 || family == 5) ? 1 : 2;
            if (a >= sensors || (needs >= 2 && b >= sensors) || (needs >= 3 && c >= sensors))
                return; // an invalid index stops the evaluation
            float x = 0.0f;
            switch (family) {
            case 0: x = N(a); break;
            case 1: x = N(b) - N(a); break;
            case 2: x = (N(a) + N(b)) * 0.5f; break;
            case 3: x = (N(c) + N(b) + N(a)) / 3.0f; break;
            case 4: x = version <= 1100 ? N(a) - S(a) : rdF32(h, P_RISE); break;
            case 5: x = S(a); break;
            case 6: x = S(b) - S(a); break;
            case 7: x = (S(a) + S(b)) * 0.5f; break;
            case 8: x = (S(c) + S(b) + S(a)) / 3.0f; break;
            default: break;
            }
            wrF32(h, R + g.val + 4 * k, power(x, pw));
        }
    }
}

bool refreshSpans(uint8_t *h, uint32_t range)
{
    const uint32_t R = rangeAt(range);
    const uint32_t n1 = capped(h[R + R_G1_N], kG1Cap);
    bool ok = true;
    const float up = weightedSum(h, R + R_G1_UP_COEF, R + R_G1_VAL, n1);
    const float low = weightedSum(h, R + R_G1_LOW_COEF, R + R_G1_VAL, n1);
    if (std::isfinite(up)) {
        wrS16(h, R + R_UP_SPAN, truncI32(up));
        ok = writeRatios(h, R, up, R_UP_SPAN_REF, R_UP_CUR_REF, R_UP_REF_CUR) && ok;
    } else {
        ok = false;
    }
    if (std::isfinite(low)) {
        wrS16(h, R + R_LOW_SPAN, truncI32(low));
        ok = writeRatios(h, R, low, R_LOW_SPAN_REF, R_LOW_CUR_REF, R_LOW_REF_CUR) && ok;
    } else {
        ok = false;
    }
    const float drift = weightedSum(h, R + R_G3_COEF, R + R_G3_VAL, capped(h[R + R_G3_N], kG3Cap));
    if (std::isfinite(drift))
        wrS16(h, R + R_DRIFT, truncI32(drift));
    else
        ok = false;
    return ok;
}

bool refreshBaseGray(uint8_t *h, uint32_t range)
{
    const uint32_t R = rangeAt(range);
    bool ok = true;
    const float b = weightedSum(h, R + R_G2_COEF, R + R_G2_VAL, capped(h[R + R_G2_N], kG2Cap));
    const uint32_t sensor = h[R + R_SHUTTER_SENSOR];
    const bool haveSensor = sensor < 6;
    float sSel = 0.0f;
    if (haveSensor) {
        sSel = rdF32(h, S_SHUTTER + 4 * sensor);
        wrF32(h, R + R_SHUTTER_TEMP, sSel);
    }
    const uint32_t method = rdU32(h, 16);
    if (method < 3) {
        if (std::isfinite(b))
            wrS16(h, R + R_BASE, truncI32(b));
        else
            ok = false;
    } else if (method == 3) {
        if (!haveSensor) {
            ok = false;
        } else {
            const float ratio = sSel >= float(rdS16(h, R + R_SPLIT)) ? rdF32(h, R + R_UP_CUR_REF)
                                                                     : rdF32(h, R + R_LOW_CUR_REF);
            const float v = b - ratio * polyT2S(h, range, sSel);
            if (std::isfinite(v))
                wrS16(h, R + R_BASE, truncI32(v));
            else
                ok = false;
        }
    }
    wrS16(h, R + R_DRIFT, 0);
    return ok;
}

} // namespace mt::a
