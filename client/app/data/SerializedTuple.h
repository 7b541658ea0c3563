#pragma once

namespace Korvane::Engine::DataStructure {

// Editor-authored pairs and small tuples; in files {"Item1": ..., "Item2": ...}.
template <class T1, class T2>
struct SerializedTuple {
    T1 Item1{};
    T2 Item2{};
};

template <class T1, class T2, class T3>
struct SerializedTuple3 {
    T1 Item1{};
    T2 Item2{};
    T3 Item3{};
};

template <class T1, class T2, class T3, class T4>
struct SerializedTuple4 {
    T1 Item1{};
    T2 Item2{};
    T3 Item3{};
    T4 Item4{};
};

}  // namespace Korvane::Engine::DataStructure
