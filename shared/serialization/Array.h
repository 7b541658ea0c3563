// A fixed collection member (a C# array in the wire records). It behaves as a std::vector; the JSON
// mapping tells it apart from a list: populating an Array replaces it, populating a list appends.
#pragma once

#include <vector>

namespace Korvane::CxShared {

template <class T>
struct Array : std::vector<T> {
    using std::vector<T>::vector;
    Array() = default;
};

}  // namespace Korvane::CxShared
