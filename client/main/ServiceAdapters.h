#pragma once
// The application services that are not yet application services themselves, adapted so the root
// object can register them under their own types: the connection and the main-thread hand-over.

#include "client/app/GameController.h"
#include "client/app/IGameService.h"
#include "client/net/NetCtrl.h"
#include "client/net/ThreadManager.h"

namespace Korvane::CxClient::Main {

class NetCtrlService final : public NetCtrl, public IGameService {
public:
    Engine::Task<void> Run() override { return NetCtrl::Run(); }
    void Shutdown() override { NetCtrl::Shutdown(); }
};

class ThreadManagerService final : public ThreadManager, public IGameService {
public:
    Engine::Task<void> Run() override { return ThreadManager::Run(); }
    void Shutdown() override { ThreadManager::Shutdown(); }
};

}  // namespace Korvane::CxClient::Main
