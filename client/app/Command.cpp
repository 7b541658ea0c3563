/*
 * Runs named commands of the shared rules on the cached player data and passes their outcome to
 * the installed report sink. A call arrives with its content already turned into JSON; Run finds
 * the command and gives it the cached records, and the two public paths add logging and reports
 * around it. A single call is reported at once, a batch in one message after its last command.
 */
#include "client/app/Command.h"

#include "client/app/Singletons.h"
#include "client/app/cache/KCache.h"
#include "engine/core/GameEngine.h"
#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandExecutionMap.h"

namespace Korvane::CxClient {

using CxShared::CommandResponse;
using Utility::Cache::KCache;

namespace {
// Not owned: the pointer is used as stored, so a sink must be replaced or set to null before it is
// destroyed.
ICommandReportSink* gSink = nullptr;

void Report(const CxShared::CommandResult& report) {
    if (gSink)
        gSink->SendExecuteCommand(report);
    else
        Utility::Log::Error("No report sink: the report of " + report.Name.value_or("") + " is not sent",
                            "SOCommand");
}
}  // namespace

std::string CommandCall::TypeName(const std::type_info& type) {
    return Utility::Singleton::Detail::FullTypeName(type);
}

void Command::SetReportSink(ICommandReportSink* sink) {
    gSink = sink;
}
ICommandReportSink* Command::ReportSink() {
    return gSink;
}

CommandResponse Command::Run(std::string_view name, const std::string& json) {
    const CxShared::CommandEntry& command = CxShared::CommandExecutionMap::GetCommand(name);
    CxShared::CommandArgs args(json);
    // These are borrowed pointers into the cache, held only by the local args for this one run.
    args.Profile = KCache::OurProfile().Value().get();
    args.StoreConfig = KCache::ShopConfig().Value().get();
    args.GameParam = KCache::GameParam().Value().get();
    args.TutorialSteps = KCache::TutorialSteps().Value().get();
    return command.Run(args);
}

CommandResponse Command::Execute(const CommandCall& call) {
    // Runs before the log and the report, so a command that throws leaves neither.
    CommandResponse response = Run(call.Name, call.JsonContent);
    Utility::Log::Print("COMMAND: " + call.Name + " --> " + call.ContentText, "SOCommand");
    CxShared::CommandResult report;
    report.Name = call.Name;
    report.ClientStatus = response.Status;
    report.JsonContent = call.JsonContent;
    Report(report);
    return response;
}

std::vector<CommandResponse> Command::ExecuteBatch(const CommandBatch& cmds) {
    std::vector<CommandResponse> responses;
    CxShared::CommandResultBatch batch;
    // The list is optional and must exist before the loop dereferences it; an empty batch is then
    // sent as an empty list.
    batch.ResultBatch.emplace();
    for (const CommandCall& call : cmds.Calls()) {
        // Logged before the run, so when a command throws, the last line names it.
        if (Engine::GameEngine* engine = Engine::GameEngine::Current())
            engine->Log().Log("COMMAND: " + call.Name + " --> " + call.ContentText);
        responses.push_back(Run(call.Name, call.JsonContent));
        CxShared::CommandResult report;
        report.Name = call.Name;
        report.ClientStatus = responses.back().Status;
        report.JsonContent = call.JsonContent;
        batch.ResultBatch->push_back(std::move(report));
    }
    if (gSink)
        gSink->SendExecuteCommandBatch(batch);
    else
        Utility::Log::Error("No report sink: the batch of " + std::to_string(batch.ResultBatch->size()) +
                                " reports is not sent",
                            "SOCommand");
    return responses;
}

}  // namespace Korvane::CxClient
