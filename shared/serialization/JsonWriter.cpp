/*
 * Writes floating-point values as number tokens, or as quoted words where JSON has no number
 * syntax for them.
 */
#include "shared/serialization/JsonWriter.h"

#include <cmath>

#include "shared/serialization/NumberText.h"

namespace Korvane::CxShared::Serialization {
namespace {

// Expects a non-finite value. NaN is tested first because it compares false with 0 and would
// otherwise come out as "-Infinity".
template <class F>
const char* SpecialText(F value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        String(SpecialText(value));
        return;
    }
    Prefix();
    Detail::AppendShortest(out_, value);
    needComma_ = true;
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        String(SpecialText(value));
        return;
    }
    Prefix();
    Detail::AppendShortest(out_, value);
    needComma_ = true;
}

}  // namespace Korvane::CxShared::Serialization
