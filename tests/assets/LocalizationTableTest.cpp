// The English term table against every term key the game can look up: keys built from the enums and
// the default content, the term keys the content files name, and the fixed keys of the code. A key
// missing from the table shows on screen as the raw key, so each missing one is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/PartType.h"
#include "shared/model/factory/FactoryEnums.h"
#include "shared/model/profile/RewardReason.h"
#include "shared/model/profile/Tournament.h"
#include "tests/assets/ContentFiles.h"

namespace Korvane::CxShared::ContentTest {
namespace {

using Serialization::EnumMembers;

// Parses the asset on the first call and keeps the result in a function-local static, so the tests
// and helpers that look up terms share one read-only table for the whole run. A missing file
// member or malformed JSON surfaces as an exception in whichever test calls this first.
const nlohmann::json& EnglishTerms() {
    static const nlohmann::json terms = [] {
        nlohmann::json doc = nlohmann::json::parse(ReadAsset("localization/en.json"));
        // The lambda's return type is deduced as a value, so the terms are copied out of `doc`
        // before it is destroyed. Returning a reference here would leave the static pointing into
        // a dead document.
        return doc.at("terms");
    }();
    return terms;
}

// Reports every key of `keys` the table lacks, under the family's name.
void ExpectAllPresent(const std::string& family, const std::vector<std::string>& keys) {
    // An empty key list would pass the loop below without a single lookup, so it counts as a
    // failure. ASSERT leaves just this helper: the calling test carries on with its next family.
    ASSERT_FALSE(keys.empty()) << family << ": no keys computed, so nothing was checked";
    // Missing keys are gathered into one string first, so a single failure names the whole gap in
    // a family instead of stopping at the first key or printing one failure per key. Duplicate
    // keys in the input do no harm beyond being listed twice.
    std::string missing;
    for (const std::string& key : keys)
        if (!EnglishTerms().contains(key))
            missing += "\n  " + key;
    EXPECT_TRUE(missing.empty()) << family << ": no text for" << missing;
}

// Builds one key per member that EnumMembers lists for E, as prefix + member name + suffix. With
// the prefix "Rarity/Rarity_" and a member named Epic the key is "Rarity/Rarity_Epic". A new enum
// member therefore demands a new text without any change to the tests.
template <class E>
std::vector<std::string> EnumFamily(const std::string& prefix, const std::string& suffix = "") {
    std::vector<std::string> keys;
    // Values the enum's member list does not carry get no key here; a caller that needs such a key
    // has to append it itself, as the rewards family does with its None key.
    for (const auto& member : EnumMembers<E>())
        keys.push_back(prefix + std::string(member.name) + suffix);
    return keys;
}

// Every string under a member whose name ends in "LocalizationKey" (shop items, offer titles).
void CollectLocalizationKeys(const nlohmann::json& node, std::set<std::string>& out) {
    // Walks the JSON tree depth first and works on objects and arrays alone. A plain string,
    // number, bool or null ends the recursion, so a string is collected only through the name of
    // the member that holds it.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& name = it.key();
            // 15 is the length of "LocalizationKey". The size test must come first: for a shorter
            // name the unsigned subtraction would wrap around and `compare` would throw. For
            // "titleLocalizationKey", 20 characters long, the comparison starts at position 5 and
            // matches.
            const bool named =
                name.size() >= 15 && name.compare(name.size() - 15, 15, "LocalizationKey") == 0;
            // An empty string means there is no text to look up, so it goes to the else branch,
            // where the recursion finds nothing to do. A matching name that holds an object or
            // array is also descended into, so keys nested below it are still found.
            if (named && it.value().is_string() && !it.value().get<std::string>().empty())
                out.insert(it.value().get<std::string>());
            else
                CollectLocalizationKeys(it.value(), out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectLocalizationKeys(item, out);
    }
}

// Checks the table itself and not its coverage: the language header, and that each term is a
// usable text. The other tests only ask whether a key is present, so a blank text would satisfy
// them.
TEST(LocalizationTable, IsAnEnglishTableOfNonEmptyTexts) {
    // The whole document is parsed again because EnglishTerms keeps the "terms" member alone,
    // while "code" and "rightToLeft" sit beside it.
    const nlohmann::json doc = nlohmann::json::parse(ReadAsset("localization/en.json"));
    EXPECT_EQ(doc.at("code"), "en");
    EXPECT_EQ(doc.at("rightToLeft"), false);
    ASSERT_TRUE(doc.at("terms").is_object());
    for (auto it = doc.at("terms").begin(); it != doc.at("terms").end(); ++it) {
        // This has to be an ASSERT: the conversion to std::string on the next line throws for a
        // value of another type. It ends the test at the first such term.
        ASSERT_TRUE(it.value().is_string()) << it.key();
        const std::string text = it.value();
        EXPECT_FALSE(text.empty()) << it.key();
        EXPECT_NE(text, it.key()) << "a text that repeats its key looks like a missing term";
        // The emptiness check above is an EXPECT and lets the loop go on, so this guard is needed
        // before `front()` and `back()`, which are undefined on an empty string.
        if (!text.empty()) {
            EXPECT_TRUE(text.front() != ' ' && text.back() != ' ') << it.key() << ": blank at an end";
        }
    }
}

// Each family pairs an enum with the prefix the game puts before its member names. Renaming a
// member changes the key that is looked up, so the table has to be renamed along with the enum.
TEST(LocalizationTable, CoversTheKeysBuiltFromTheEnums) {
    // Card names of the card widget and deck (one per WeaponType, None included as the map's default).
    ExpectAllPresent("card names", EnumFamily<WeaponType>("Item/Item_Name_"));
    ExpectAllPresent("rarities", EnumFamily<RarityType>("Rarity/Rarity_"));
    std::vector<std::string> rewards = EnumFamily<RewardType>("Reward/Reward_");
    // None is appended by hand to the keys that come from the enum. Should the enum's member list
    // supply it as well, the second lookup of the same key changes nothing.
    rewards.push_back("Reward/Reward_None");
    ExpectAllPresent("rewards", rewards);
    ExpectAllPresent("tournament titles", EnumFamily<TournamentType>("UI/ATournament/Title/"));
    ExpectAllPresent("tournament rules", EnumFamily<TournamentType>("UI/ATournament/TypeDesc/"));
    // The server names a group of unconsumed rewards after the reason they were given.
    ExpectAllPresent("reward group titles", EnumFamily<RewardReason>("RewardTitles/"));
    ExpectAllPresent("island grades", EnumFamily<StatValue>("UI/Factory/Islands/Stats/"));
    ExpectAllPresent("island monsters", EnumFamily<MonsterType>("UI/Factory/Islands/Stats/Monster/"));
}

// These keys depend on configured names and ids, so an item, arena or tutorial step added to the
// default content needs its text in the same change.
TEST(LocalizationTable, CoversTheKeysBuiltFromTheDefaultContent) {
    // The item controller's name and description terms: "Items/" + configured name + suffix.
    std::vector<std::string> items;
    // Dereferencing an empty optional is undefined, so the list and each item's name are asserted
    // before use.
    ASSERT_TRUE(Param().items.has_value());
    for (const auto& item : *Param().items) {
        ASSERT_TRUE(item.name.has_value());
        // The configured name goes in whole, prefix included: an item named Itm_Healer needs
        // "Items/Itm_Healer_Name" and "Items/Itm_Healer_Description".
        items.push_back("Items/" + *item.name + "_Name");
        items.push_back("Items/" + *item.name + "_Description");
    }
    ExpectAllPresent("item names and descriptions", items);

    std::vector<std::string> arenas;
    ASSERT_TRUE(Param().arenaConfig.has_value());
    // An arena without an id yields the bare prefix "Arena/Arena_Name_". That key is looked up
    // like the others, so the missing id shows up as a missing text instead of being skipped.
    for (const auto& arena : *Param().arenaConfig)
        arenas.push_back("Arena/Arena_Name_" + arena.id.value_or(""));
    ExpectAllPresent("arena names", arenas);

    // Crew dialogs, toasts and hints of the tutorial: "Tutorial/" + step key, for every step.
    std::vector<std::string> steps;
    ASSERT_TRUE(Steps().steps.has_value());
    // Step keys may repeat, as D_Welcome_01 does in the first two steps; the same text then simply
    // gets looked up again. A step without a key turns into the bare "Tutorial/".
    for (const auto& step : *Steps().steps)
        steps.push_back("Tutorial/" + step.stepKey.value_or(""));
    ExpectAllPresent("tutorial steps", steps);
}

// Unlike the tests above, this one mostly reads keys that stand complete in the content files, so
// what it covers grows with those files. The patch notes are the exception: their keys are put
// together from version names.
TEST(LocalizationTable, CoversTheTermKeysTheContentNames) {
    // One set gathers the keys of all five files, so a key shared by several shop items or
    // profiles is looked up and reported once.
    std::set<std::string> named;
    for (const char* file : {"CacheDefaultValues/ShopConfig.json", "CacheDefaultValues/OffersConfig.json",
                             "CacheDefaultValues/OurProfile.json", "CacheDefaultValues/EnemyProfile.json",
                             "ServerDefaultValues/DailyDealPool.json"})
        CollectLocalizationKeys(nlohmann::json::parse(ReadAsset(file)), named);
    ExpectAllPresent("shop and offer texts", {named.begin(), named.end()});

    // The term tables among the data assets: every value and the default of each.
    namespace fs = std::filesystem;
    std::vector<std::string> mapped;
    int maps = 0;
    // Looks at the direct children of the data folder, in no guaranteed order, which is fine
    // because the keys are only checked for presence. A new table with the matching name prefix is
    // picked up without touching this test.
    for (const auto& entry : fs::directory_iterator(AssetPath("data"))) {
        // `rfind` with start position 0 can match at the beginning only, which makes this a
        // starts-with test.
        if (entry.path().filename().string().rfind("SOMapLocalize", 0) != 0)
            continue;
        ++maps;
        const nlohmann::json map =
            nlohmann::json::parse(ReadAsset("data/" + entry.path().filename().string() + "/Main.json"));
        // The default is required as well as the rows, because a lookup that finds no row falls
        // back to it. The implicit conversion to std::string throws if the value is not a string,
        // which fails the test.
        mapped.push_back(map.at("defaultValue"));
        for (const auto& row : map.at("_map"))
            mapped.push_back(row.at("Value"));
    }
    // ExpectAllPresent notices only when no key at all was found. This lower bound also catches a
    // few tables being moved or renamed out of the loop's reach; adding tables keeps it satisfied.
    EXPECT_GE(maps, 6);
    ExpectAllPresent("term tables of the data assets", mapped);
    // The menu's hints and the patch note of every listed version.
    ExpectAllPresent("hints", nlohmann::json::parse(ReadAsset("data/SOHintList/Main.json")).at("list"));
    std::vector<std::string> notes;
    const nlohmann::json patchNotes = nlohmann::json::parse(ReadAsset("data/SOPatchNotes/Main.json"));
    // The version string is used exactly as written: a listed "1.2.0" needs the term
    // "PatchNote/1.2.0".
    for (const auto& version : patchNotes.at("versions"))
        notes.push_back("PatchNote/" + version.get<std::string>());
    ExpectAllPresent("patch notes", notes);
}

// The harbor and the factory name ships, islands, parts and report events through their tables;
// a report line reads one of the numbered variants of its event's stored term ("..._N": variants
// 1 to N), and an uneventful stretch may read one of 30 descriptions of the island or 10 of the
// ship. Every such key needs a text, and every type its own entry, or a line shows blank.
TEST(LocalizationTable, CoversEveryTextTheHarborAndTheFactoryShow) {
    auto table = [](const std::string& name) {
        return nlohmann::json::parse(ReadAsset("data/" + name + "/Main.json"));
    };
    // The tables spell this member with either a small or a capital first letter. The small one is
    // tried first; when neither exists, `at` throws and the test fails.
    auto keyOf = [](const nlohmann::json& value) {
        return value.contains("localizationKey") ? value.at("localizationKey").get<std::string>()
                                                 : value.at("LocalizationKey").get<std::string>();
    };
    // Every value's term (variants expanded) and the member names that have an entry.
    auto collect = [&](const std::string& name, bool variants, std::set<std::string>& entries) {
        const nlohmann::json map = table(name);
        // The default's term is stored first so its text is checked too, but it adds nothing to
        // `entries`: a type covered by the default alone still counts as having no entry of its
        // own.
        std::vector<std::string> stored{keyOf(map.at("defaultValue"))};
        for (const auto& row : map.at("_map")) {
            stored.push_back(keyOf(row.at("Value")));
            entries.insert(row.at("Key").get<std::string>());
        }
        std::vector<std::string> keys;
        for (const std::string& term : stored) {
            if (!variants) {
                keys.push_back(term);
                continue;
            }
            // The digits after the last underscore are a count, not part of a fixed key. A stored
            // term "Some/Event_3" gives count 3 and the keys "Some/Event_1", "Some/Event_2" and
            // "Some/Event_3"; the stored term itself is looked up as the last of them.
            const std::size_t cut = term.rfind('_');
            const int count = cut == std::string::npos ? 0 : std::stoi(term.substr(cut + 1));
            // A term without an underscore gets count 0: it is reported here, and the loop below
            // adds no keys for it.
            EXPECT_GE(count, 1) << name << ": " << term << " carries no variant count";
            for (int k = 1; k <= count; ++k)
                keys.push_back(term.substr(0, cut + 1) + std::to_string(k));
        }
        ExpectAllPresent(name, keys);
    };
    // Works in the opposite direction to `collect`: that one asks whether each stored term has a
    // text, this one whether each enum member has a row. Rows for names outside `members` are not
    // reported.
    auto expectEntries = [](const std::string& name, const std::set<std::string>& entries,
                            const std::vector<std::string>& members) {
        std::string missing;
        for (const std::string& m : members)
            if (!entries.contains(m))
                missing += " " + m;
        EXPECT_TRUE(missing.empty()) << name << " has no entry for" << missing;
    };
    // Each set receives the row names of one table and is compared with the matching enum further
    // down, so the `collect` calls have to run before the `expectEntries` calls.
    std::set<std::string> islands, ships, parts, events, found;
    collect("SOFactoryIslandsMap", false, islands);
    collect("SOFactoryShipsMap", false, ships);
    collect("SOFactoryItemsMap", false, parts);
    // The two event tables are the ones collected with variants on, since their terms end in a
    // count; the island, ship and part terms are taken literally.
    collect("SOFactoryHarborEventsMap", true, events);
    collect("SOFactoryHarborResourceEventsMap", true, found);

    std::vector<std::string> islandNames, shipNames, partNames, eventNames, descriptions;
    // Locked and None are left out, so they need neither a row nor descriptions. Each remaining
    // island must have 30 description texts.
    for (const auto& m : EnumMembers<HarborIslandType>())
        if (m.value != HarborIslandType::Locked && m.value != HarborIslandType::None) {
            islandNames.emplace_back(m.name);
            // The member name appears twice in the key, as folder and as stem: an island named X
            // needs "Mission/IslandDesc/X/X_1" up to "Mission/IslandDesc/X/X_30". The bound has to
            // match the number of descriptions a report may choose from.
            for (int k = 1; k <= 30; ++k)
                descriptions.push_back("Mission/IslandDesc/" + std::string(m.name) + "/" +
                                       std::string(m.name) + "_" + std::to_string(k));
        }
    for (const auto& m : EnumMembers<HarborShipType>())
        if (m.value != HarborShipType::None) {
            shipNames.emplace_back(m.name);
            // Same key shape as for the islands, but with 10 texts per ship.
            for (int k = 1; k <= 10; ++k)
                descriptions.push_back("Mission/ShipDesc/" + std::string(m.name) + "/" + std::string(m.name) +
                                       "_" + std::to_string(k));
        }
    // Members with a negative value are skipped, except Gem and Coin, which are named explicitly
    // so that they are required whatever their value is.
    for (const auto& m : EnumMembers<PartType>())
        if (static_cast<int>(m.value) >= 0 || m.value == PartType::Gem || m.value == PartType::Coin)
            partNames.emplace_back(m.name);
    // No member is filtered out here, so a new event type needs a row in the harbor events table
    // as soon as it joins the enum.
    for (const auto& m : EnumMembers<IslandEventType>())
        eventNames.emplace_back(m.name);
    expectEntries("SOFactoryIslandsMap", islands, islandNames);
    expectEntries("SOFactoryShipsMap", ships, shipNames);
    expectEntries("SOFactoryItemsMap", parts, partNames);
    expectEntries("SOFactoryHarborEventsMap", events, eventNames);
    // The resource events are keyed by the part that was found, hence the comparison with the part
    // names and not with the event names.
    expectEntries("SOFactoryHarborResourceEventsMap", found, partNames);
    ExpectAllPresent("island and ship descriptions", descriptions);
    // These keys are literals that no enum or content file supplies, so the list has to be
    // extended by hand when a factory screen starts to use another term.
    ExpectAllPresent("factory screens", {"UI/Factory/Tab/Harbor",
                                         "UI/Factory/Tab/Craft",
                                         "UI/Factory/Tab/Cards",
                                         "UI/Factory/Tab/Repository",
                                         "UI/Factory/Tab/Market",
                                         "UI/Factory/Stats/Speed",
                                         "UI/Factory/Stats/Damage",
                                         "UI/Factory/Stats/Radar",
                                         "UI/Factory/Stats/Luck",
                                         "UI/Factory/Harbor/Turbo",
                                         "UI/Factory/Harbor/SureToLoseItems",
                                         "UI/Factory/Harbor/SureToStopMission",
                                         "UI/Factory/Harbor/GemNotEnough",
                                         "UI/Factory/Produce",
                                         "UI/Factory/NotEnoughParts",
                                         "UI/Factory/Craft/NotEnoughParts",
                                         "UI/Factory/Stats/Endurance",
                                         "UI/Factory/Stats/Health",
                                         "UI/Factory/Stats/Capacity",
                                         "UI/Factory/Harbor/Send",
                                         "UI/Factory/Harbor/Unlock",
                                         "UI/Factory/Harbor/Skip",
                                         "UI/Factory/Harbor/Claim",
                                         "UI/Factory/Harbor/Repair",
                                         "UI/Factory/Parts/Locked",
                                         "UI/Factory/Craft/Claim",
                                         "UI/Factory/Craft/Skip",
                                         "UI/Factory/Islands/Caption/Resource",
                                         "UI/Factory/Islands/Caption/Danger",
                                         "UI/Factory/Islands/Caption/Treasure",
                                         "UI/Factory/Islands/Caption/Monster"});
}

// Holds the keys that cannot be derived from enums or content. Nothing links this list to the code
// that uses the keys, so adding, renaming or dropping one there means editing it here too.
TEST(LocalizationTable, CoversTheFixedKeysOfTheCode) {
    ExpectAllPresent("fixed keys", {
                                       // dialogs and their buttons
                                       "UI/UIE_Ok_Text",
                                       "UI/UIE_No_Text",
                                       "UI/UIE_Yes",
                                       "UI/UIE_Cancel_Text",
                                       "UI/UIE_Retry",
                                       "UI/UIE_Loading_Text",
                                       // connection, server and update messages
                                       "UI/UIE_ConnectError",
                                       "UI/UIE_ClientNeedReset",
                                       "UI/UIE_BattleResultRefused",
                                       "UI/UIE_UserNotFound",
                                       "UI/UIE_ServerCustomMessage",
                                       "UI/UIE_Update_Force",
                                       "UI/UIE_Update_Optional",
                                       // login, battle feedback and card texts
                                       "UI/UIE_You",
                                       "UI/UIE_Time_Second",
                                       "UI/UIE_Feedback_NoSlot",
                                       "UI/UIE_Feedback_NoTarget",
                                       "Stats/STT_Slow",
                                       "Stats/STT_Medium",
                                       "Stats/STT_Fast",
                                       // menus, upgrades, rewards and the shop
                                       "UI/UIE_Card_Not_Enough",
                                       "UI/UIE_Coin_Not_Enough",
                                       "UI/UIE_Coin_Text",
                                       "UI/UIE_Gem_Text",
                                       "UI/UIE_FillYourDeck",
                                       "UI/UIE_GoToDeck",
                                       "UI/UIE_Rarity_Common",
                                       "UI/UIE_Rarity_Rare",
                                       "UI/UIE_Rarity_Epic",
                                       "UI/UIE_Rarity_Legendary",
                                       "Shop/Shop_Free",
                                       // local notifications
                                       "Notification/Notif_KeysFull_Title",
                                       "Notification/Notif_KeysFull_Text",
                                       "Notification/Notif_Day1_Title",
                                       "Notification/Notif_Day1_Text",
                                       "Notification/Notif_Day3_Title",
                                       "Notification/Notif_Day3_Text",
                                       "Notification/Notif_Day7_Title",
                                       "Notification/Notif_Day7_Text",
                                       // the built-in shop templates
                                       "Shop/Chest_Epic",
                                       "Shop/Chest_Legendary",
                                       "Shop/Chest_Rare",
                                       "Shop/Close",
                                       "Shop/GemToConvertCoin",
                                       "Shop/Locked_Level",
                                       "Shop/NotEnoughResources",
                                       "Shop/Purchase_Confirm",
                                       "Shop/Purchase_Title",
                                       "Shop/Deal_FreeCoin",
                                       "Shop/Deal_FreeGem",
                                       // the client's menu scene
                                       "UI/UIE_Battle_Text",
                                       "UI/UIE_Shop_Text",
                                       "UI/UIE_Menu_Deck",
                                       "UI/UIE_Menu_DailyTasks",
                                       "UI/UIE_Menu_BattlePass",
                                       "UI/UIE_Menu_TrophyRoad",
                                       "UI/UIE_Menu_Factory",
                                       "UI/UIE_Menu_Profile",
                                       "UI/UIE_Menu_Leaderboard",
                                       "UI/UIE_Menu_Tournament",
                                       // the deck editor
                                       "UI/DeckSelection/Back",
                                       "UI/DeckSelection/Info",
                                       "UI/DeckSelection/Level",
                                       "UI/DeckSelection/Remove",
                                       "UI/DeckSelection/Upgrade",
                                       "UI/DeckSelection/Use",
                                       // daily tasks, leaderboard, profile and tournament screens
                                       "DailyTask/AlreadyClaimed",
                                       "DailyTask/CanNotClaim",
                                       "DailyTask/CanNotClaimDaily",
                                       "DailyTask/CanNotClaimWeekly",
                                       "Leaderboard/Title",
                                       "Leaderboard/MyPosition",
                                       "Profile/Profile_ChooseName",
                                       "Profile/Profile_ChooseAvatar",
                                       "Profile/Profile_FavoriteCards",
                                       "UI/ATournament/StartsIn",
                                       "UI/ATournament/EndsIn",
                                       "UI/ATournament/CurrentRecord",
                                       "UI/ATournament/BestRecord",
                                       "UI/ATournament/RequiredLevel",
                                       "UI/ATournament/Battle",
                                       "UI/ATournament/Restart",
                                       // the chest panel of the menu's chest slots
                                       "Chest/Arena",
                                       "Chest/Cards",
                                       "Chest/KeysNotEnough",
                                       "Chest/Locked",
                                       "Chest/NextKey",
                                       "Chest/Open",
                                       "Reward/Reward_Chest",
                                       // the menu's rating prompt, patch notes, arena widget and back key
                                       "UI/Rate/Title",
                                       "UI/Rate/Submit",
                                       "UI/Rate/CommentTitle",
                                       "UI/Rate/Send",
                                       "UI/UIE_Close_Text",
                                       "PatchNote/Title",
                                       "PatchNote/Version",
                                       "UI/UIE_ArenaIndex",
                                       "UI/UIE_PressBackAgainToExit",
                                       "UI/UIE_Benchmark_Text",
                                       "Shop/Offer_Arena",
                                       "Shop/Offer_Personal",
                                       "Shop/Offer_Special",
                                       "Shop/Offer_Starter",
                                       "Shop/Offer_ArenaPack",
                                       "Shop/PiggyBank",
                                       "Shop/PiggyBank_NotFull",
                                   });
}

// Parameters are written {NAME} and filled by name; a text must carry exactly the parameters the code
// fills, or a value is lost or a raw placeholder shows.
TEST(LocalizationTable, TextsCarryExactlyTheParametersTheCodeFills) {
    // Maps a term to the parameter names its text must contain. Names are compared with case, so
    // "version" and "VERSION" differ. Numbered variants are separate terms: the entry for
    // MissionStarted_1 says nothing about any other variant, which is then expected to have no
    // parameters.
    const std::map<std::string, std::set<std::string>> filled = {
        {"UI/UIE_ServerCustomMessage", {"CUSTOMEMESSAGE"}},
        {"Shop/Chest_Epic", {"EPICCARDAMOUNT"}},
        {"Shop/Chest_Legendary", {"LEGENDARYCARDAMOUNT"}},
        {"Shop/Chest_Rare", {"RARECARDAMOUNT"}},
        {"Shop/GemToConvertCoin", {"NEEDEDGEM"}},
        {"Shop/Locked_Level", {"LEVEL"}},
        {"Shop/Purchase_Title", {"SHOPSELECTEDPACKNAME"}},
        {"UI/DeckSelection/Level", {"LEVEL"}},
        {"UI/UIE_Level", {"LEVEL"}},
        {"Chest/Arena", {"ARENA"}},
        {"Harbor/Event/MissionStarted_1", {"Island_Name"}},
        {"PatchNote/Version", {"version"}},
        {"UI/UIE_ArenaIndex", {"ARENA_INDEX"}},
        {"Shop/Offer_Arena", {"ARENA"}},
    };
    // The loop runs over the table and not over `filled`, so terms without an entry are checked
    // too. Whether a key exists at all is the business of ExpectAllPresent.
    for (auto it = EnglishTerms().begin(); it != EnglishTerms().end(); ++it) {
        const std::string text = it.value();
        std::set<std::string> found;
        // Collects the names between braces. In "Level {LEVEL}" the braces are at 6 and 12, so the
        // 5 characters from position 7 are taken. A parameter used twice counts once because
        // `found` is a set, and an opening brace with no closing one after it adds nothing.
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            const size_t close = text.find('}', open + 1);
            if (close != std::string::npos)
                found.insert(text.substr(open + 1, close - open - 1));
        }
        auto expected = filled.find(it.key());
        // A term that is not listed must have no parameters, so the empty set is expected for it.
        // Comparing whole sets catches both directions: a listed parameter missing from the text,
        // and one in the text that is not listed.
        EXPECT_EQ(found, expected == filled.end() ? std::set<std::string>{} : expected->second) << it.key();
    }
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
