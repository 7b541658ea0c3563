#pragma once
// One line of the harbor report: a sentence with its time, or a value line (a resource found,
// health lost or healed, a trap's or a tool's percentage).

#include <array>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class FactoryHarborReportLine : public Engine::Component {
public:
    enum class TrapNToolSprites : int { Speed = 0, Damage = 1, Radar = 2, Luck = 3 };

    Engine::Ref<Engine::LocalizedLabel> line;
    Engine::Ref<Engine::UiText> time;
    Engine::Ref<Engine::UiImage> image;
    std::array<Engine::SpritePtr, 4> trapNToolSprites;
    std::array<std::string, 4> trapNToolLocalization;

    // `paramName` empty: no parameter.
    void SetLine(const std::string& term, const std::string& tm, const std::string& paramName = {},
                 const std::string& paramValue = {});
    void SetLineValueResource(const std::string& term, const Engine::SpritePtr& sprite,
                              const std::string& amount);
    void SetLineValueHealth(const std::string& amount);
    void SetLineValueTrapNTool(const std::string& amount, TrapNToolSprites spriteEnum);

    const std::string& Term() const { return term_; }
    const std::string& TimeText() const { return timeText_; }
    std::optional<TrapNToolSprites> Kind() const { return kind_; }

private:
    void Set(const std::string& term, const std::string& tm);
    // The line's picture, shown from then on; nothing without a picture.
    void ShowImage(const Engine::SpritePtr& sprite);
    std::string term_, timeText_;
    std::optional<TrapNToolSprites> kind_;
};

}  // namespace Korvane::CxClient
