/*
 * Runs a hidden text console: a touch count in Update opens the input object, and the field's
 * end-of-edit event sends the text and closes it again. The developer switch is tested both on
 * opening and on submitting. The input object's active state is the only record of whether the
 * console is open.
 */
#include "client/net/developer/DeveloperCommand.h"

#include "client/app/Logging.h"
#include "client/net/NetCtrl.h"
#include "client/net/NetReqHandler.h"
#include "client/net/developer/DeveloperOptionChecker.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "shared/net/records/FeedbackRecords.h"

namespace Korvane::CxClient::LoginScene {

using Developer::DeveloperOptionChecker;
using Utility::Log;

namespace {
constexpr std::string_view kSection = "Developer";

Engine::InputField* FieldOf(const Engine::Ref<Engine::GameObject>& input) {
    return input ? input->GetComponentInChildren<Engine::InputField>(true) : nullptr;
}
}  // namespace

void DeveloperCommand::Start() {
    if (Engine::InputField* field = FieldOf(input)) {
        boundField_ = Engine::Ref<Engine::InputField>(field);
        // The handler captures this component, so OnDestroy has to unsubscribe it before the
        // component goes away.
        endEdit_ = field->OnEndEdit.Subscribe([this](const std::string&) { EditingEnded(); });
    }
    if (input)
        input->SetActive(false);
}

void DeveloperCommand::OnDestroy() {
    if (boundField_)
        boundField_->OnEndEdit.Unsubscribe(endEdit_);
}

void DeveloperCommand::Update() {
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    // An open console ignores further touches, so a held gesture does not reopen it each frame.
    if (view == nullptr || IsInputActive())
        return;
    // The count must match exactly; five or seven touches do nothing.
    if (view->GetInput().TouchCount() == kSummonTouches)
        OpenKeyboard();
}

void DeveloperCommand::OpenKeyboard() {
    if (!DeveloperOptionChecker::CheckDeveloper(false)) {
        Log::Print("Numukham", kSection);
        return;
    }
    Log::Print("Open Keyboard", kSection);
    EnableInput();
}

void DeveloperCommand::EnableInput() {
    if (input)
        input->SetActive(true);
}

void DeveloperCommand::DisableInput() {
    // Clearing the text here makes the next opening start with an empty field.
    if (Engine::InputField* field = FieldOf(input))
        field->SetText("");
    if (input)
        input->SetActive(false);
}

void DeveloperCommand::EditingEnded() {
    // The text is read before DisableInput wipes it; in the opposite order CheckInput would get an
    // empty string.
    CheckInput(InputText());
    DisableInput();
}

bool DeveloperCommand::IsInputActive() const {
    return input && input->ActiveSelf();
}

std::string DeveloperCommand::InputText() const {
    const Engine::InputField* field = FieldOf(input);
    return field ? field->Text() : std::string();
}

void DeveloperCommand::CheckInput(const std::string& text) {
    // The console is the only way in, and it never opens off the switch; an entry that arrives some
    // other way (a field left active, a direct call) is refused the same way.
    if (!DeveloperOptionChecker::CheckDeveloper(false)) {
        Log::Print("Numukham", kSection);
        return;
    }
    // The match is case-sensitive and may sit anywhere: "myTest1" registers, while "test1" is sent
    // as a developer command.
    if (text.find("Test") != std::string::npos) {
        NetReqHandler::sendRegisterRequestToServer(text, GetEngine().Device().InstallId());
        // This restart packet is built locally and given straight to the response handler, which
        // takes it as it would a server's answer.
        CxShared::PacketRes restart;
        restart.PacketType = CxShared::ServerRoutes::Restart;
        NetCtrl::ResponseHandlers()->RestartClient(restart);
        return;
    }
    CxShared::DeveloperCommand command;
    command.command = text;
    NetReqHandler::sendRequestToServer(command, CxShared::ServerRoutes::DeveloperCommand, true);
}

}  // namespace Korvane::CxClient::LoginScene
