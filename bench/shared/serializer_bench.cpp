// Reading and writing about 1 MB of JSON made of nested records (player-record-like data: cards,
// decks, rewards with dates, dictionaries keyed by enum and string), with the Serializer, and the bare
// parse and dump of the same text by nlohmann-json as the yardstick, in the same run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::SerializerBench {

using Serialization::Serializer;

// The values run from 0 to 5 without a gap because MakeWorld casts remainders of division by 6
// straight to this type. A kind added here is not generated until those divisors change too.
enum class CardKind : int { Cannon = 0, Mortar = 1, Tesla = 2, Camp = 3, Shield = 4, Laser = 5 };
CX_ENUM(CardKind, Cannon, Mortar, Tesla, Camp, Shield, Laser)

struct Card {
    CardKind weaponType = CardKind::Cannon;
    int level = 0;
    int cardAmount = 0;
    float health = 1;
    int posIndex = 0;
    bool isNew = false;
    CX_RECORD(Card, weaponType, level, cardAmount, health, posIndex, isNew)
};

struct Reward {
    int Reason = 0;
    CardKind CardType = CardKind::Cannon;
    int Amount = 0;
    DateTime GivenTime;
    std::string RawData;
    CX_RECORD(Reward, Reason, CardType, Amount, GivenTime, RawData)
};

struct Player {
    std::string hid;
    std::string username;
    std::string bio;
    int trophy = 0;
    int coin = 0;
    int gem = 0;
    double lastLogin = 0;
    double keysUpdateTimestamp = 0;
    std::vector<Card> items;
    Array<std::vector<CardKind>> decks;
    std::vector<Reward> unconsumedRewards;
    Dictionary<std::string, int> counters;
    Dictionary<CardKind, float> bonus;
    std::optional<std::vector<std::string>> achievements;
    CX_RECORD(Player, hid, username, bio, trophy, coin, gem, lastLogin, keysUpdateTimestamp, items, decks,
              unconsumedRewards, counters, bonus, achievements)
};

struct World {
    std::vector<Player> players;
    CX_RECORD(World, players)
};

// Builds the same players on every run, since each value is computed from the player's index and
// nothing is random. Players are added until the last measured JSON text reaches targetBytes; a
// target of 0 gives an empty world.
World MakeWorld(size_t targetBytes) {
    World world;
    std::string json;
    for (int p = 0; json.size() < targetBytes; ++p) {
        Player player;
        // Ids are spread out but repeatable: player 0 is P100000, player 1 is P107919.
        player.hid = "P" + std::to_string(100000 + p * 7919);
        // The quotes must be escaped in JSON and the last two bytes are one non-ASCII UTF-8
        // character, so string handling is measured on more than plain text.
        player.username = "Captain \"" + std::to_string(p) + "\" \xC3\xA9";
        player.bio = "Sails the northern sea, collects cannons and shields; player number " + std::to_string(p);
        // The remainder is taken before the addition, so values stay within 1000 to 4999: player
        // 308 gives 4004 % 4000 = 4, hence 1004.
        player.trophy = 1000 + p * 13 % 4000;
        player.coin = p * 977 % 100000;
        player.gem = p * 31 % 5000;
        // Fractional values make the number code handle real doubles and not just whole numbers:
        // player 1 gets 1709288131500.75.
        player.lastLogin = 1709288130500.25 + p * 1000.5;
        player.keysUpdateTimestamp = 1709288130500.0 + p * 0.001;
        for (int c = 0; c < 24; ++c) {
            Card card;
            card.weaponType = static_cast<CardKind>(c % 6);
            card.level = 1 + (p + c) % 13;
            card.cardAmount = (p * c) % 250;
            // Divisors run from 1 to 7, mixing short values such as 0.5 with thirds and sevenths,
            // which have no finite decimal form and need many digits.
            card.health = 1.0f / static_cast<float>(1 + c % 7);
            card.posIndex = c;
            card.isNew = (c + p) % 5 == 0;
            player.items.push_back(card);
        }
        for (int d = 0; d < 3; ++d) {
            std::vector<CardKind> deck;
            for (int s = 0; s < 8; ++s) {
                // Each deck is a run of kinds shifted by deck and player: player 0's first deck is
                // 0, 1, 2, 3, 4, 5, 0, 1 and the second starts at 1.
                deck.push_back(static_cast<CardKind>((d + s + p) % 6));
            }
            player.decks.push_back(deck);
        }
        for (int r = 0; r < 4; ++r) {
            Reward reward;
            reward.Reason = r;
            reward.CardType = static_cast<CardKind>(r % 6);
            reward.Amount = 10 * r + p % 10;
            // Rewards lie one minute apart per player and one millisecond apart within a player.
            // The LL suffix makes the product 64-bit; as a 32-bit int it would overflow from
            // player 35792 on.
            reward.GivenTime = DateTime::FromUnixMilliseconds(1709288130500 + p * 60000LL + r);
            reward.RawData = "chest:" + std::to_string(r);
            player.unconsumedRewards.push_back(reward);
        }
        player.counters["battles"] = p * 3;
        player.counters["wins"] = p;
        player.counters["desyncs"] = 0;
        player.bonus[CardKind::Tesla] = 0.25f;
        player.bonus[CardKind::Laser] = 1.5f;
        // Only even-numbered players get achievements, so both the filled and the empty optional
        // occur in the data.
        if (p % 2 == 0) {
            player.achievements = std::vector<std::string>{"first_win", "arena_3"};
        }
        world.players.push_back(std::move(player));
        // Measuring means serializing the whole world, so it is done only at players 0, 64, 128
        // and so on. The loop condition sees the size from the last measurement, so the world ends
        // with 1, 65, 129 or a later such number of players and can exceed the target by up to 64
        // players' text.
        if (p % 64 == 0) {
            json = Serializer::ToJson(world);
        }
    }
    return world;
}

const World& SampleWorld() {
    // Built on the first call and then shared, so the benchmarks work on identical data; 1 << 20
    // asks for at least 1,048,576 bytes of JSON.
    static const World world = MakeWorld(1 << 20);
    return world;
}

const std::string& SampleText() {
    static const std::string text = Serializer::ToJson(SampleWorld());
    return text;
}

void SerializerFromJson(benchmark::State& state) {
    // Fetched before the loop so that building the sample on first use is not timed.
    const std::string& text = SampleText();
    for (auto _ : state) {
        // The record tree is created and destroyed inside the loop, so the time includes freeing
        // it.
        World world = Serializer::FromJson<World>(text);
        benchmark::DoNotOptimize(world.players.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["json_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(SerializerFromJson)->Unit(benchmark::kMillisecond);

void NlohmannParse(benchmark::State& state) {
    const std::string& text = SampleText();
    for (auto _ : state) {
        // This builds a generic tree and converts nothing into records, so it does less typed work
        // than SerializerFromJson on the same text.
        nlohmann::json parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(NlohmannParse)->Unit(benchmark::kMillisecond);

void SerializerToJson(benchmark::State& state) {
    const World& world = SampleWorld();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Serializer::ToJson(world);
        // The size is the same on every pass; it is kept for the throughput figure after the loop.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(SerializerToJson)->Unit(benchmark::kMillisecond);

void NlohmannDump(benchmark::State& state) {
    // Parsed once outside the loop, so only dump is timed. It walks a generic tree, while
    // SerializerToJson walks the typed records.
    const nlohmann::json parsed = nlohmann::json::parse(SampleText());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = parsed.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(NlohmannDump)->Unit(benchmark::kMillisecond);

void SerializerPopulate(benchmark::State& state) {
    const std::string& text = SampleText();
    for (auto _ : state) {
        // Every pass needs an empty World, or later passes would overwrite one already filled. Its
        // construction is left out of the time, but its destruction at the end of the pass is
        // counted.
        state.PauseTiming();
        World world;
        state.ResumeTiming();
        Serializer::OverwtriteObject(text, world);
        benchmark::DoNotOptimize(world.players.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(SerializerPopulate)->Unit(benchmark::kMillisecond);

}  // namespace Korvane::CxShared::SerializerBench
