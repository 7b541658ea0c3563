/*
 * Keeps suspended coroutines in a table of reusable slots and resumes them when their waits end.
 * Start puts a routine in a slot and lets Advance run it to its first wait; later, ResumeStage
 * asks IsDue about the slots and calls Advance on the due ones. A slot holds a stack of nested
 * routines, and the innermost one is resumed. User code can call back in at nearly any point, so
 * stopping a running slot just marks it, and Release follows once control has returned here.
 */
#include "engine/async/RoutineScheduler.h"

#include <string>

#include "engine/core/GameEngine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace Detail {
double RoutineScaledNow(RoutineScheduler* scheduler) {
    return scheduler ? scheduler->ScaledNow() : 0.0;
}
double RoutineRealNow(RoutineScheduler* scheduler) {
    return scheduler ? scheduler->RealNow() : 0.0;
}
}  // namespace Detail

RoutineScheduler::RoutineScheduler(GameEngine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() {
    Shutdown();
}

double RoutineScheduler::ScaledNow() const {
    return engine_.Time().Time();
}
double RoutineScheduler::RealNow() const {
    return engine_.Time().RealtimeSinceStartup();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    // Generation 0 means an invalid handle, so the wrap goes to 1. Release bumps the number too: a
    // new slot starts at 1, becomes 2 when released and 3 on its next use, so an old handle {0, 1}
    // no longer matches.
    e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
    e.used = true;
    e.running = false;
    e.stopped = false;
    e.owner = owner.Id();
    e.stack.clear();
    e.stack.push_back(h);
    h.promise().scheduler = this;
    // Counted before Advance, because a routine that ends at once is released in there and Release
    // takes the count down again.
    ++owner.routineCount_;
    const RoutineHandle handle{index, e.generation};
    Advance(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.IsValid() || handle.index >= entries_.size())
        return false;
    const Entry& e = entries_[handle.index];
    return e.used && !e.stopped && e.generation == handle.generation;
}

// Runs the slot until it really waits, finishes or is stopped. Entering a nested routine and
// returning from one both loop on without leaving the frame.
void RoutineScheduler::Advance(std::uint32_t index) {
    entries_[index].running = true;
    std::exception_ptr failure;
    bool finished = false;
    for (;;) {
        Routine::Handle top = entries_[index].stack.back();
        top.resume();
        // Re-read the entry: the routine may have started others and grown the table.
        Entry& e = entries_[index];
        // Tested before done(), so Release destroys the whole stack, and an error thrown by a
        // routine that has stopped itself is not logged.
        if (e.stopped)
            break;
        if (top.done()) {
            // Copied out first, since the promise dies with the coroutine frame.
            std::exception_ptr error = top.promise().error;
            top.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) {
                failure = error;
                finished = true;
                break;
            }
            // Back to the routine that awaited the nested one, at once.
            Routine::Handle parent = e.stack.back();
            // The parent's await_resume rethrows this. If the parent doesn't catch it, it becomes
            // the parent's own error and climbs one level further; an error leaving the outermost
            // routine is logged below.
            parent.promise().childError = error;
            parent.promise().waitKind = RoutineWaitKind::None;
            continue;
        }
        if (top.promise().waitKind == RoutineWaitKind::Child) {
            // Ownership passes from the promise to the stack, so Release won't destroy the child
            // twice.
            Routine::Handle child = std::exchange(top.promise().child, {});
            top.promise().waitKind = RoutineWaitKind::None;
            e.stack.push_back(child);
            continue;
        }
        e.suspendTick = tick_;
        e.suspendFrame = engine_.Time().FrameSerial();
        break;
    }
    Entry& e = entries_[index];
    e.running = false;
    if (failure) {
        std::string owner = "a destroyed object";
        if (auto* c = static_cast<Component*>(engine_.Objects().Get(e.owner)))
            owner = c->GetGameObject().Name();
        engine_.Log().Exception(failure, "Routine of " + owner + " failed");
    }
    if (finished || e.stopped)
        Release(index);
}

void RoutineScheduler::Release(std::uint32_t index) {
    // Move the frames out first: destroying them runs destructors that may call back in here.
    std::vector<Routine::Handle> stack;
    ObjectId owner;
    {
        Entry& e = entries_[index];
        stack.swap(e.stack);
        owner = e.owner;
        e.used = false;
        e.stopped = false;
        e.owner = {};
        e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
        free_.push_back(index);
    }
    // Innermost first, as a nested routine may refer to objects living in its parent's frame.
    while (!stack.empty()) {
        Routine::Handle h = stack.back();
        stack.pop_back();
        // A routine that stopped itself and then awaited a nested one still holds that child here,
        // because Advance left before pushing it.
        if (Routine::Handle pending = std::exchange(h.promise().child, {}))
            pending.destroy();
        h.destroy();
    }
    // Looked up by id, since the owner may already be gone.
    if (auto* c = static_cast<Component*>(engine_.Objects().Get(owner))) {
        if (c->routineCount_ > 0)
            --c->routineCount_;
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle))
        return;
    Entry& e = entries_[handle.index];
    e.stopped = true;
    // A routine stopping itself is released when it next suspends.
    if (!e.running)
        Release(handle.index);
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.used && !e.stopped && e.owner == owner) {
            e.stopped = true;
            if (!e.running)
                Release(i);
        }
    }
}

bool RoutineScheduler::IsDue(const Entry& e, RoutineWaitKind stage) const {
    // This reference points into the coroutine frame, not the table, so it survives a predicate
    // that starts routines and grows entries_.
    const auto& p = e.stack.back().promise();
    // Decided before the frame check, so a wait for the end of the frame can end in the frame it
    // began.
    if (stage == RoutineWaitKind::EndOfFrame)
        return p.waitKind == RoutineWaitKind::EndOfFrame;
    // A wait begun in this frame never ends in this frame.
    if (e.suspendFrame >= engine_.Time().FrameSerial())
        return false;
    switch (p.waitKind) {
        case RoutineWaitKind::NextFrame:
            return true;
        case RoutineWaitKind::ScaledSeconds:
            // A 0.5 second wait begun at 2.0 has waitUntil 2.5 and ends in the first pass at or
            // after that time.
            return ScaledNow() >= p.waitUntil;
        case RoutineWaitKind::RealSeconds:
            return RealNow() >= p.waitUntil;
        case RoutineWaitKind::Until:
            return p.predicate && p.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::ResumeStage(bool endOfFrame) {
    ++tick_;
    const RoutineWaitKind stage = endOfFrame ? RoutineWaitKind::EndOfFrame : RoutineWaitKind::None;
    // Fixed up front, so slots appended during the pass are not visited. A reused slot is caught
    // by its suspendTick: in pass 5 it is stamped 5 and skipped until pass 6.
    const std::size_t count = entries_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // Routines that began waiting during this pass wait for the next one.
        if (!e.used || e.stopped || e.running || e.stack.empty() || e.suspendTick >= tick_)
            continue;
        // A predicate is user code: it may start routines or stop this one, so the entry counts
        // as running meanwhile and is looked up again afterwards.
        e.running = true;
        const bool isDue = IsDue(e, stage);
        Entry& due = entries_[i];
        due.running = false;
        if (due.stopped) {
            Release(i);
            continue;
        }
        if (!isDue)
            continue;
        due.stack.back().promise().waitKind = RoutineWaitKind::None;
        // Frees the predicate's captures before the routine goes on.
        due.stack.back().promise().predicate = nullptr;
        Advance(i);
    }
}

void RoutineScheduler::ResumeAfterUpdate() {
    ResumeStage(false);
}
void RoutineScheduler::ResumeEndOfFrame() {
    ResumeStage(true);
}

void RoutineScheduler::Shutdown() {
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].used)
            Release(i);
    }
}

}  // namespace Korvane::Engine
