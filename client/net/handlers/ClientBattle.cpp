#include "client/net/handlers/ClientBattle.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/net/RepeatedLines.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

namespace {

// The battle model's lines in the client's log. Its warnings and errors mostly answer what the
// server sent (a refused tick or order, each with its own numbers), so a flood of them is capped.
class ClientBattleLog final : public IBattleLog {
public:
    void Write(LogLevel level, std::string_view section, std::string_view message) override {
        if (level == LogLevel::Log) {
            Utility::Log::Print(message, section);
            return;
        }
        const std::string where(section);
        refusals_.Write(std::string(message), [level, &where](const std::string& line) {
            if (level == LogLevel::Warning)
                Utility::Log::Warn(line, where);
            else
                Utility::Log::Error(line, where);
        });
    }

private:
    RepeatedLines refusals_;
};

}  // namespace

BattleState* ClientBattle::Prepare(const BattleServices& services) {
    BattleState* current = BattleState::TryCurrent();
    if (current != nullptr && current != state_.get())
        return current;
    std::shared_ptr<const GameParam> cached = KCache::GameParam().Value();
    if (!cached)
        return current;
    if (current != nullptr && cached == param_)
        return current;
    // The state keeps a reference to its tree: hold the tree as long as the state.
    Reset();
    param_ = std::move(cached);
    static ClientBattleLog log;
    BattleServices withLog = services;
    if (withLog.log == nullptr)
        withLog.log = &log;
    state_ = std::make_unique<BattleState>(*param_, withLog);
    scope_ = std::make_unique<BattleScope>(*state_);
    return state_.get();
}

void ClientBattle::Reset() {
    scope_.reset();
    state_.reset();
    param_.reset();
}

}  // namespace Korvane::CxClient
