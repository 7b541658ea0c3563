#pragma once

#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

class DataAssetTools {
public:
    // Fills `destination` with the JSON of `source` (members the JSON names are overwritten).
    template <class T>
    static void CopyTo(const T& source, T& destination) {
        CxShared::Serialization::Serializer::OverwtriteObject(
            CxShared::Serialization::Serializer::ToJson(source), destination);
    }
};

}  // namespace Korvane::CxClient
