#pragma once
// What the chest panel offers for a chest: open with keys, open with gems paying the missing
// keys, or locked. The server applies the same price rule when it opens the chest.

#include <string>

namespace Korvane::CxClient {

struct ChestOpenOffer {
    int price = 0;
    bool keysSuffice = false;
    // The keys are short and the gems pay the missing ones.
    bool gemsCover = false;
    // The gems the missing keys cost, as the panel writes them (set when gemsCover).
    std::string requiredGemText;

    bool OpenAvailable() const { return keysSuffice || gemsCover; }

    static ChestOpenOffer For(int keys, int gem, float gemToKeyRatio, int price);
};

}  // namespace Korvane::CxClient
