/*
 * Checks that sprite addresses lead to SVG files in the source tree and that those files rasterise
 * to usable pictures. One test gathers addresses from the content maps, the data JSON, enum names
 * and a fixed list, then asks a file-backed source for each one. Another walks the art folder in
 * the opposite direction, from file to address. The last tests write small SVGs to a temporary
 * folder to pin down caching, scaling, miss reporting and threaded preloading. Sources made by the
 * fixture report misses through a callback into one shared list, which tests expect to stay empty
 * or to hold an exact number of lines.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/app/data/FileSprites.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SOMaps.h"
#include "engine/Engine.h"
#include "shared/model/config/PartType.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Built from the compile-time source directory, so the tests read the real assets whatever the
// working directory is.
const fs::path kAssets = fs::path(CX_SOURCE_DIR) / "assets";

// Addresses the code names itself rather than through a map.
const char* const kCodeAddresses[] = {
    "Assets/Sprites/Shop/Deal_Coin.png",      "Assets/Sprites/Shop/Deal_Gem.png",
    "Assets/Sprites/Prizes/Tile_Claimed.png", "Assets/Sprites/Prizes/Tile_Claimable.png",
    "Assets/Sprites/Prizes/Tile_NotYet.png",  "Assets/Sprites/Prizes/Tile_Locked.png",
    "Assets/Sprites/Icons/Deck.png",          "Assets/Sprites/Icons/DailyTasks.png",
    "Assets/Sprites/Icons/BattlePass.png",    "Assets/Sprites/Icons/TrophyRoad.png",
    "Assets/Sprites/Icons/Factory.png",       "Assets/Sprites/Icons/Profile.png",
    "Assets/Sprites/Icons/Leaderboard.png",   "Assets/Sprites/Icons/Tournament.png",
    "Assets/Sprites/Icons/Battle.png",        "Assets/Sprites/Icons/Shop.png",
};

// Reads the values from the serialization member table, so an enum member added there is covered
// by the tests below without editing them.
template <class E>
std::vector<E> AllOf() {
    std::vector<E> out;
    for (const auto& m : CxShared::Serialization::EnumMembers<E>())
        out.push_back(m.value);
    return out;
}

// Recurses into each value of an object whatever its key, so an "Icon" nested at any depth is
// found. An "Icon" that is not a string is not collected itself, but is still searched.
void CollectIcons(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "Icon" && it.value().is_string())
                out.insert(it.value().get<std::string>());
            CollectIcons(it.value(), out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            CollectIcons(e, out);
    }
}

// Takes strings by their prefix and ignores which key holds them. Iterating a JSON object this way
// yields its values, so an address used as a key is not collected.
void CollectAddresses(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (text.rfind("Assets/Sprites/", 0) == 0)
            out.insert(text);
    } else if (j.is_structured()) {
        for (const auto& e : j)
            CollectAddresses(e, out);
    }
}

class FileSpritesTest : public ::testing::Test {
protected:
    // Static because it supplies the initialiser of runner_, at a point where the fixture is still
    // being constructed.
    static EngineOptions Options() {
        EngineOptions o = HeadlessRunner::DefaultOptions();
        o.assetsRoot = kAssets;
        return o;
    }
    // The callback captures the fixture, so the returned source must not outlive the test. The 1
    // is the pixel scale, where the rasterising test below uses 2.
    UI::FileSprites Source() {
        return UI::FileSprites(kAssets, 1, [this](std::string_view line) { logged_.emplace_back(line); });
    }
    // A function that returns a reference cannot use a fatal assertion, so a missing map is
    // recorded as a failure and an empty map is returned. The caller's lookups then fail as well
    // instead of dereferencing null.
    template <class Map>
    const Map& MainMap() {
        const Map* map = runner_.Engine().DataAssets().Get<Map>("Main");
        if (!map)
            ADD_FAILURE() << "no " << Map::kAssetType;
        static const Map empty;
        return map ? *map : empty;
    }
    // A key the content can produce must have its own entry, not the table's fallback.
    template <class Map, class Key>
    void ExpectOwnEntry(const Key& key, const std::string& name) {
        // Only the returned flag is checked, because a plain lookup could hide a missing key
        // behind the fallback sprite. The sprite itself is discarded here; whether its picture
        // exists is checked through the collected addresses.
        SpriteReference found;
        EXPECT_TRUE(MainMap<Map>().TryToGetValue(key, found))
            << Map::kAssetType << " has no entry for " << name;
    }

    HeadlessRunner runner_{Options()};
    // Filled by the log callback of the sources. GoogleTest builds a new fixture for each test, so
    // lines never carry over from one test to the next.
    std::vector<std::string> logged_;
};

TEST_F(FileSpritesTest, EveryAddressTheContentAndTheMapsProduceHasAPicture) {
    // None means there is nothing to show, so it needs no entry. Failure messages print the
    // numeric enum value.
    for (WeaponType t : AllOf<WeaponType>())
        if (t != WeaponType::None)
            ExpectOwnEntry<SOMapSpriteWeaponType>(t, std::to_string(static_cast<int>(t)));
    for (RarityType r : AllOf<RarityType>())
        if (r != RarityType::None)
            ExpectOwnEntry<SOMapSpriteRarity>(r, std::to_string(static_cast<int>(r)));
    // Listed by hand instead of using AllOf, so a new item class is only checked once it is added
    // here.
    for (ItemClass c : {ItemClass::Base, ItemClass::Tower, ItemClass::Weapon, ItemClass::System,
                        ItemClass::TrainingCamp, ItemClass::Unit})
        ExpectOwnEntry<SOMapSpriteItemClass>(c, std::to_string(static_cast<int>(c)));
    for (PrizeType p : AllOf<PrizeType>())
        if (p != PrizeType::None)
            ExpectOwnEntry<SOMapSpritePrize>(p, std::to_string(static_cast<int>(p)));
    for (ShopCurrency c : {ShopCurrency::Gem, ShopCurrency::Coin})
        ExpectOwnEntry<SOMapSpriteCurrency>(c, std::to_string(static_cast<int>(c)));
    // Every part type in the factory's table.
    {
        // If the file cannot be opened, the stream yields no input and parse throws, so a missing
        // table fails the test instead of passing as empty.
        std::ifstream in(kAssets / "data/SOFactoryItemsMap/Main.json");
        std::set<std::string> keys;
        const nlohmann::json table = nlohmann::json::parse(in);
        for (const auto& e : table.at("_map"))
            keys.insert(e.at("Key").get<std::string>());
        // The table stores its keys as enum names, so the comparison uses the member's name and
        // not its number.
        for (const auto& m : CxShared::Serialization::EnumMembers<CxShared::PartType>())
            EXPECT_TRUE(keys.count(std::string(m.name))) << "no factory entry for " << m.name;
    }
    // The shop's icon names and the profiles' avatars.
    std::set<std::string> icons;
    for (const char* file :
         {"CacheDefaultValues/ShopConfig.json", "ServerDefaultValues/DailyDealPool.json"}) {
        std::ifstream in(kAssets / file);
        CollectIcons(nlohmann::json::parse(in), icons);
    }
    // The set has already merged icons shared by the two files, so each name is looked up once.
    for (const std::string& icon : icons)
        ExpectOwnEntry<SOMapSpriteString>(icon, icon);
    for (const char* file : {"CacheDefaultValues/OurProfile.json", "CacheDefaultValues/EnemyProfile.json"}) {
        std::ifstream in(kAssets / file);
        const auto profile = nlohmann::json::parse(in);
        ExpectOwnEntry<SOMapSpriteID>(profile.at("avatarId").get<std::string>(), "avatar");
    }

    // Every sprite address written in the data assets, and those the code names.
    std::set<std::string> addresses(std::begin(kCodeAddresses), std::end(kCodeAddresses));
    // Covers the map assets too, so the pictures behind the entries checked above are requested
    // further down.
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "data")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        CollectAddresses(nlohmann::json::parse(in), addresses);
    }
    // The main menu's chest slots show each chest type's closed chest.
    for (const auto& m : CxShared::Serialization::EnumMembers<CxShared::ChestType>())
        if (m.value != CxShared::ChestType::None)
            addresses.insert("Assets/Sprites/Chests/" + std::string(m.name) + "_Closed.png");
    // The factory's harbor shows each ship and island type.
    for (const auto& m : CxShared::Serialization::EnumMembers<CxShared::HarborShipType>())
        addresses.insert("Assets/Sprites/Factory/Ships/" + std::string(m.name) + ".png");
    for (const auto& m : CxShared::Serialization::EnumMembers<CxShared::HarborIslandType>())
        addresses.insert("Assets/Sprites/Factory/Islands/" + std::string(m.name) + ".png");
    // A floor on the collected total. Without it, a collector that stopped matching anything would
    // leave the loop below with little to do and the test would still pass.
    EXPECT_GT(addresses.size(), 150u);

    // One source serves all addresses, so the final check on logged_ covers every request made in
    // the loop.
    UI::FileSprites sprites = Source();
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        const SpritePtr sprite = sprites.GetSprite({address});
        // Addresses that deliberately mean an empty picture must give null, and the check after
        // the loop shows that they are not logged either.
        if (UI::FileSprites::IsNoPicture(address)) {
            EXPECT_EQ(sprite, nullptr);
            continue;
        }
        // Fatal, because the lines below dereference the sprite.
        ASSERT_NE(sprite, nullptr);
        const auto [w, h] = sprites.SizeFor(address);
        // Keeping the aspect ratio lets a picture fill its box in one direction only, so one
        // matching side is enough. A 10 x 20 drawing in a 256 x 256 box becomes 128 x 256, where
        // only the height matches.
        EXPECT_TRUE(sprite->rect.w == w || sprite->rect.h == h) << "fitted to its size";
        // Drawn: some pixels opaque, some not (a picture, not a blank or a white square).
        int opaque = 0, clear = 0;
        for (int y = 0; y < sprite->texture->Height(); ++y)
            for (int x = 0; x < sprite->texture->Width(); ++x) {
                const auto a = sprite->texture->At(x, y).a;
                // Each comparison adds 0 or 1. Alpha values from 20 to 200 count as neither, so
                // soft edges do not decide the result.
                opaque += a > 200;
                clear += a < 20;
            }
        EXPECT_GT(opaque, 0);
        // Arena pictures may fill their whole rectangle, so they are not required to have
        // transparent pixels.
        if (address.find("/Arenas/") == std::string::npos) {
            EXPECT_GT(clear, 0);
        }
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

// Each file of the art set parses and draws something at its category's size.
TEST_F(FileSpritesTest, EveryFileOfTheArtSetDraws) {
    UI::FileSprites sprites = Source();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Sprites")) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), kAssets).generic_string();
        SCOPED_TRACE(relative);
        // Must come before the address is built, since cutting four characters is only right for
        // ".svg".
        ASSERT_EQ(entry.path().extension(), ".svg") << "the art set is authored as SVG";
        // Reverses the mapping from address to file: "Sprites/Icons/Shop.svg" loses its last 4
        // characters and becomes "Assets/Sprites/Icons/Shop.png".
        const std::string address = "Assets/" + relative.substr(0, relative.size() - 4) + ".png";
        const SpritePtr sprite = sprites.GetSprite({address});
        ASSERT_NE(sprite, nullptr);
        EXPECT_LE(entry.file_size(), 8000u) << "kept small";
        ++files;
    }
    // Guards against an empty or misplaced folder, for which the loop would check nothing.
    EXPECT_GT(files, 250);
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

// Four requests give three log lines because the last repeats the first. The second lacks the
// leading "Assets/" and the third steps upwards with "..", and both are reported like a missing
// file.
TEST_F(FileSpritesTest, AnUnresolvedAddressIsLoggedOnceAndShowsNothing) {
    UI::FileSprites sprites = Source();
    for (const char* address : {"Assets/Sprites/Cards/NoSuchCard.png", "Sprites/Cards/Cannon.svg",
                                "Assets/Sprites/../../etc/passwd", "Assets/Sprites/Cards/NoSuchCard.png"})
        EXPECT_EQ(sprites.GetSprite({address}), nullptr) << address;
    // Fatal, because logged_[0] is read next.
    ASSERT_EQ(logged_.size(), 3u);
    EXPECT_NE(logged_[0].find("No picture for the sprite address Assets/Sprites/Cards/NoSuchCard.png"),
              std::string::npos);
    // The authored empty picture and no address are not misses.
    EXPECT_EQ(sprites.GetSprite({"Assets/Sprites/Prizes/None.png"}), nullptr);
    EXPECT_EQ(sprites.GetSprite({""}), nullptr);
    EXPECT_EQ(logged_.size(), 3u);
}

TEST_F(FileSpritesTest, AFileIsRasterisedOncePerSizeAndABrokenOneIsAMiss) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("cx_sprites_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sprites/Test");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // any sprite is requested.
    std::ofstream(dir / "Sprites/Test/Dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20"><rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";
    std::ofstream(dir / "Sprites/Test/Broken.svg") << "not a picture";
    UI::FileSprites sprites(dir, 2, [this](std::string_view line) { logged_.emplace_back(line); });
    const SpritePtr a = sprites.GetSprite({"Assets/Sprites/Test/Dot.png"});
    ASSERT_NE(a, nullptr);
    // Compares pointers, not pixels: the same object must come back, which together with the count
    // of 1 shows that the second request used the cache.
    EXPECT_EQ(a, sprites.GetSprite({"Assets/Sprites/Test/Dot.png"}));
    EXPECT_EQ(sprites.Cache().Count(), 1u);
    // 128 px at scale 2, aspect kept: 128 x 256.
    EXPECT_EQ(a->rect.h, 256);
    EXPECT_EQ(a->rect.w, 128);
    // The red square covers 10 of the 20 units in height. At 256 / 20 = 12.8 pixels a unit it ends
    // at row 128, so row 10 is red and row 200 is transparent.
    EXPECT_EQ(a->texture->At(64, 10).r, 255);
    EXPECT_EQ(a->texture->At(64, 10).a, 255);
    EXPECT_EQ(a->texture->At(64, 200).a, 0);
    EXPECT_EQ(sprites.GetSprite({"Assets/Sprites/Test/Broken.png"}), nullptr);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("Broken"), std::string::npos);
    fs::remove_all(dir);
}

// Rasterising ahead on several threads gives the pictures one by one would, each made once, and a
// broken file is still reported once, when it is asked for.
TEST_F(FileSpritesTest, PreloadingOnSeveralThreadsMakesTheSamePicturesOnce) {
    const fs::path dir = fs::temp_directory_path() / ("cx_preload_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sprites/Test");
    std::vector<std::string> addresses;
    // Radius and colour vary with i: P0 has radius 1 and "0088ff", P3 has radius 4 and "ff8800".
    // The pattern repeats after ten, so P10 draws the same as P0 but still counts as a picture of
    // its own.
    for (int i = 0; i < 12; ++i) {
        std::ofstream(dir / "Sprites/Test" / ("P" + std::to_string(i) + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><circle cx="10" cy="5" r=")"
            << 1 + i % 5 << R"(" fill="#)" << (i % 2 ? "ff8800" : "0088ff") << R"("/></svg>)";
        addresses.push_back("Assets/Sprites/Test/P" + std::to_string(i) + ".png");
    }
    std::ofstream(dir / "Sprites/Test/Broken.svg") << "<svg nothing";
    addresses.push_back("Assets/Sprites/Test/Broken.png");
    addresses.push_back("Assets/Sprites/Test/P3.png");      // twice
    addresses.push_back("Assets/Sprites/Test/Absent.png");  // no file: left to GetSprite
    auto log = [this](std::string_view line) { logged_.emplace_back(line); };
    // The second source drops its messages, so logged_ holds only what the preloaded one reports.
    UI::FileSprites ahead(dir, 1, log), oneByOne(dir, 1, [](std::string_view) {});
    // Of the 15 addresses, 12 are pictures and one is the broken file, which makes 13. The
    // repeated P3 and the absent file are not counted.
    EXPECT_EQ(ahead.Preload(addresses, 4), 13u);
    EXPECT_EQ(ahead.Preload(addresses, 4), 0u) << "all cached";
    EXPECT_TRUE(logged_.empty()) << "nothing is reported before it is asked for";
    for (const std::string& address : addresses) {
        const SpritePtr a = ahead.GetSprite({address}), b = oneByOne.GetSprite({address});
        // Both sources must agree on which addresses have no picture. When both give null there is
        // nothing further to compare.
        ASSERT_EQ(a == nullptr, b == nullptr) << address;
        if (!a)
            continue;
        EXPECT_EQ(a->rect.w, b->rect.w);
        EXPECT_EQ(a->pixelsPerUnit, b->pixelsPerUnit);
        // Compares width times height pixels in one run. The sizes were only checked by non-fatal
        // expectations just above.
        EXPECT_TRUE(std::equal(a->texture->Data(), a->texture->Data() + a->rect.w * a->rect.h,
                               b->texture->Data(), [](const Rgba8& x, const Rgba8& y) { return x == y; }))
            << address;
    }
    // Still 13 after every address has been requested, so asking again after the preload added no
    // entry.
    EXPECT_EQ(ahead.Cache().Count(), 13u);
    ASSERT_EQ(logged_.size(), 2u) << "the broken file and the absent one, once each";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Korvane::CxClient
