/*
 * Loads the authored content into shared-model records and reports what writing it back would
 * change. Each accessor parses its file on first use and then returns the same static record.
 * RoundTripAll instead reads the files afresh, and collects failures as text rather than letting
 * them escape.
 */
#include "tests/assets/ContentFiles.h"

#include <nlohmann/json.hpp>

#include "shared/random/Random.h"
#include "shared/serialization/Serializer.h"
#include "tools/content/ContentFiles.h"

namespace Korvane::CxShared::ContentTest {
namespace {

using Serialization::Serializer;

template <class T>
T Read(std::string_view name) {
    return Serializer::FromJson<T>(ReadAsset(name));
}

// What a JSON patch operation from the file's tree to the written tree means for the file.
std::string Describe(const nlohmann::json& operation) {
    // The patch leads from the file to the record's output, so "add" is a member only the record
    // writes and "remove" one it does not write back.
    const std::string op = operation.at("op");
    const std::string path = operation.at("path");
    if (op == "add")
        return "missing member " + path;
    if (op == "remove")
        return "unknown member " + path;
    // What remains is "replace", the only other operation nlohmann's diff produces.
    return "changed value " + path + " (written back as " +
           operation.value("value", nlohmann::json()).dump() + ")";
}

}  // namespace

std::string AssetPath(std::string_view name) {
    return std::string(CX_SOURCE_DIR) + "/assets/" + std::string(name);
}

std::string ReadAsset(std::string_view name) {
    return Content::ReadFile(AssetPath(name));
}

// Each file is read once per run; one that does not read fails every test that needs it.
const GameParam& Param() {
    // If Read throws, the static stays uninitialised and the next call tries again, so each caller
    // gets the exception and not a half-built record.
    static const auto value = Read<GameParam>(Content::kGameParam);
    return value;
}
const PlayerProfile& NewPlayer() {
    static const auto value = Read<PlayerProfile>(Content::kOurProfile);
    return value;
}
const PlayerProfile& Bot() {
    static const auto value = Read<PlayerProfile>(Content::kEnemyProfile);
    return value;
}
const TutorialSteps& Steps() {
    static const auto value = Read<TutorialSteps>(Content::kTutorialSteps);
    return value;
}
const StoreConfig& Store() {
    static const auto value = Read<StoreConfig>(Content::kShopConfig);
    return value;
}
const OffersConfig& Offers() {
    static const auto value = Read<OffersConfig>(Content::kOffersConfig);
    return value;
}
const std::vector<ShopItem>& DealPool() {
    static const auto value = Read<std::vector<ShopItem>>(Content::kDailyDealPool);
    return value;
}

std::vector<RoundTrip> RoundTripAll() {
    std::vector<RoundTrip> out;
    // The generic lambda receives the record type along with the name, so each file is parsed as
    // its own type.
    Content::ForEachRecordFile([&]<class T>(std::string_view name) {
        RoundTrip trip;
        trip.name = std::string(name);
        // Caught per file: a failing one is still listed, with kept false, and the rest are still
        // read.
        try {
            const std::string text = ReadAsset(name);
            const T value = Serializer::FromJson<T>(text);
            const std::string written = Serializer::ToJson(value);
            for (const auto& operation :
                 nlohmann::json::diff(nlohmann::json::parse(text), nlohmann::json::parse(written))) {
                trip.differences.push_back(Describe(operation));
            }
            // Stricter than the diff, which ignores spacing and member order: a file can have no
            // differences and still not be kept.
            trip.kept = text == Content::CanonicalText(value);
        } catch (const std::exception& error) {
            trip.error = error.what();
        }
        out.push_back(std::move(trip));
    });
    return out;
}

FactoryStatus InitialFactory() {
    FactoryStatus status;
    // Built anew from the same seed, so one call does not advance the generator of the next.
    Random random(1);
    status.Init(random);
    return status;
}

}  // namespace Korvane::CxShared::ContentTest
