#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene2d/LineRenderer.h"

// Every frame moves each point of a line to the world position of its tracked object.
class LinePointTracker : public Korvane::Engine::Component {
public:
    Korvane::Engine::Ref<Korvane::Engine::LineRenderer> AssignedLine;
    std::vector<Korvane::Engine::Ref<Korvane::Engine::GameObject>> LinePoints;
    Korvane::Engine::Ref<Korvane::Engine::GameObject> LineRevealReference;  // kept for the editor, not read

protected:
    void Update() override {
        Korvane::Engine::LineRenderer* line = AssignedLine.Get();
        if (!line)
            return;
        if (line->PositionCount() < LinePoints.size())
            line->SetPositionCount(LinePoints.size());
        for (std::size_t i = 0; i < LinePoints.size(); ++i) {
            if (Korvane::Engine::GameObject* point = LinePoints[i].Get())
                line->SetPosition(i, point->GetTransform().Position());
        }
    }
};
