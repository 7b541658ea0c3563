// The check the record fuzz targets share: text that reads as a record must write JSON that reads
// back to the same record.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/serialization/RecordEquality.h"
#include "shared/serialization/SerializationError.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::Fuzz {

template <class T>
void CheckStable(std::string_view text) {
    using Serialization::Serializer;
    T first;
    try {
        first = Serializer::FromJson<T>(text);
    } catch (const Serialization::SerializationError&) {
        return;
    }
    const std::string written = Serializer::ToJson(first);
    T again;
    try {
        again = Serializer::FromJson<T>(written);
    } catch (const Serialization::SerializationError& error) {
        std::fprintf(stderr, "written JSON does not read back: %s\n%s\n", error.what(), written.c_str());
        std::abort();
    }
    if (!Serialization::RecordsEqual(first, again)) {
        std::fprintf(stderr, "written JSON reads back to another record\n%s\n", written.c_str());
        std::abort();
    }
}

}  // namespace Korvane::CxShared::Fuzz
